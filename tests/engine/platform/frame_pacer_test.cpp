// The window's frame pacing, on a clock the test moves: deadlines on an exact grid while the
// rate holds, a new rate counted from the frame that met it, a stall forgotten.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/FramePacer.h"

namespace {

using eng::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;

// Microseconds since the start of the test's clock.
long long at(Clock::time_point t) { return std::chrono::duration_cast<microseconds>(t.time_since_epoch()).count(); }
Clock::time_point us(long long t) { return Clock::time_point(microseconds(t)); }

constexpr long long kPeriod30 = 33333, kPeriod60 = 16666;

TEST(FramePacer, KeepsAGridAndMakesUpALateFrame) {
    FramePacer pacer;
    // The first frame at 30 a second: its next one a period on, not at once.
    EXPECT_NEAR(at(pacer.next(us(1'000'000), 30)), 1'000'000 + kPeriod30, 1);
    // Frames that end 5 and 7 ms into their periods: the next deadlines stay on the grid.
    EXPECT_NEAR(at(pacer.next(us(1'038'000), 30)), 1'000'000 + 2 * kPeriod30, 2);
    EXPECT_NEAR(at(pacer.next(us(1'074'000), 30)), 1'000'000 + 3 * kPeriod30, 2);
    // A frame that overran its period by a little: the next one is due already.
    const auto late = pacer.next(us(1'000'000 + 4 * kPeriod30 + 10'000), 30);
    EXPECT_NEAR(at(late), 1'000'000 + 4 * kPeriod30, 2);
}

TEST(FramePacer, ANewRateOrAFreshStartCountsOnePeriodFromTheFrameThatMetIt) {
    struct Case {
        const char* what;
        void (*before)(FramePacer&);
        int rate;
        long long expectedGap;
    };
    const Case cases[] = {
        {"the menu's 60 a second, then a run's 30", [](FramePacer& p) { p.next(us(900'000), 60); }, 30, kPeriod30},
        {"a run's 30, then the menu's 60", [](FramePacer& p) { p.next(us(900'000), 30); }, 60, kPeriod60},
        {"a still spell, then a drawn frame", [](FramePacer& p) { p.next(us(900'000), 30);
                                                     p.stop(); }, 30, kPeriod30},
        {"uncapped, then capped", [](FramePacer& p) { p.next(us(900'000), 0); }, 30, kPeriod30},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        c.before(pacer);
        EXPECT_NEAR(at(pacer.next(us(1'000'000), c.rate)), 1'000'000 + c.expectedGap, 1) << c.what;
    }
}

TEST(FramePacer, AStallOrNoCapStartsTheNextFrameAtOnce) {
    FramePacer pacer;
    pacer.next(us(1'000'000), 30);
    // Three periods behind: no rush of frames to catch up, the grid restarts from here.
    EXPECT_EQ(at(pacer.next(us(1'000'000 + 4 * kPeriod30), 30)), 1'000'000 + 4 * kPeriod30);
    EXPECT_NEAR(at(pacer.next(us(1'000'000 + 4 * kPeriod30 + 5'000), 30)), 1'000'000 + 5 * kPeriod30, 1);
    EXPECT_EQ(at(pacer.next(us(2'000'000), 0)), 2'000'000);
    EXPECT_EQ(at(pacer.next(us(2'001'000), -1)), 2'001'000);
}

} // namespace
