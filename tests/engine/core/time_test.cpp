// The frame clock: a stall in the real world is capped before it is scaled.
#include <gtest/gtest.h>

#include "engine/core/Time.h"

using namespace eng;

TEST(Time, AStalledFrameIsCapped) {
    Time time;
    time.setTimeScale(2);
    time.beginFrame(5.0);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(time.deltaTime(), 2 * Time::kMaximumDeltaTime);
}
