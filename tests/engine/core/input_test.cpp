// Input as the game reads it: the level sampled once per frame, and its edges against the
// previous frame's sample.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TestEngine.h"

TEST(Input, LevelsAndEdgesComeFromOneSamplePerFrame) {
    test::TestEngine t;
    struct Step {
        bool finger, mouse;
        bool touching, down, up;
    } steps[] = {
        {false, false, false, false, false}, {true, false, true, true, false}, {true, true, true, false, false},
        {false, true, true, false, false},   {false, false, false, false, true},
    };
    for (const Step& s : steps) {
        t.backend.setFinger(s.finger);
        t.backend.setMouse(s.mouse);
        t.run(1);
        EXPECT_EQ(t.engine.input().touching(), s.touching);
        EXPECT_EQ(t.engine.input().touchDown(), s.down);
        EXPECT_EQ(t.engine.input().touchUp(), s.up);
    }
}
