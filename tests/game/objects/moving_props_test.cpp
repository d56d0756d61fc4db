// Floaters, rotors and seesaws: the floater's bob and the rotor's spin follow the scaled
// clock and stand still at time scale 0; the balance clamp table; a seesaw stays on its hinge
// and within 20 degrees when the character lands on one end, and one met from the ground is
// jumped onto and ridden down, never run under.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/objects/S_Balance.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

TEST(S_Balance, ClampsTheTiltToTwentyDegreesEitherWay) {
    struct Case {
        float in, out;
    } cases[] = {{0, 0}, {10, 10}, {20, 20}, {30, 20}, {340, -20}, {350, -10}, {200, -20}, {180, 20},
                 {-30, -20}, {-5, -5}, {375, 15}, {719, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(S_Balance::clampTilt(c.in), c.out);
        Field f;
        ASSERT_FIELD(f);
        eng::GameObject* seesaw = f.place("Balance", 20, 3);
        eng::GameObject* plank = seesaw->findChild("Plank");
        f.frames(1);
        f.t.engine.time().setTimeScale(0);  // no physics: only the clamp moves it
        plank->setLocalRotation(c.in);
        f.frames(1);
        EXPECT_NEAR(plank->localRotation(), c.out, 1e-4f);
    }
}

TEST(S_Balance, ASeesawTipsUnderTheCharacterButStaysOnItsHingeAndWithinTwenty) {
    Field f;
    ASSERT_FIELD(f);
    eng::GameObject* seesaw = f.place("Balance", 5, 0);
    eng::GameObject* plank = seesaw->findChild("Plank");
    f.frames(1);
    S_Instance::PlayerSpeed = 0;
    f.holdAt(6.2f, 2.5f);  // above the right end
    float lowest = 0;
    for (int i = 0; i < 45; ++i) {
        f.frames(1);
        lowest = std::min(lowest, plank->localRotation());
        ASSERT_LE(std::fabs(S_Balance::clampTilt(plank->localRotation())), 20.0f + 1e-3f);
    }
    EXPECT_LT(lowest, -5) << "the right end should go down under the character";
    // The plank turns about the wedge's tip, the middle of its underside.
    const eng::Vec3 tip = seesaw->findChild("Pivot")->position();
    const float rad = plank->localRotation() * 3.14159265f / 180;
    EXPECT_NEAR(plank->position().x + 0.1875f * std::sin(rad), tip.x, 0.02f);
    EXPECT_NEAR(plank->position().y - 0.1875f * std::cos(rad), tip.y, 0.02f);
    EXPECT_FALSE(f.died());
}

// The character runs at the seesaw from the ground at the run's speed, the plank level on
// its wedge 8.5 .. 11.5. Without a jump it meets the plank's end head-on: it cannot run under
// it. A tap 3.5 units before the plank lands it on the left half, which tips that end down;
// running on past the hinge tips the plank the other way, the right end down onto the floor,
// and the character rides it down and runs on, never below the plank's top while over it.
TEST(S_Balance, ACharacterJumpsOntoTheSeesawFromTheGroundAndTipsItBothWays) {
    constexpr float kHalfLength = 1.5f, kHalfThickness = 0.1875f, kHalfWidth = 0.35f;
    struct Case {
        int tap;  // the frame of a one-frame tap, -1 for none
        bool dies;
    } cases[] = {{-1, true}, {15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        Field f;
        ASSERT_FIELD(f);
        eng::GameObject* plank = f.place("Balance", 10, 0)->findChild("Plank");
        f.frames(1);
        f.holdAt(0, 0.5f);
        float highest = 0, lowest = 0;
        int framesOnIt = 0, frame = 0;
        for (; frame < 60 && !f.died(); ++frame) {
            f.pinTimeScale();
            f.finger(frame == c.tap);
            f.frames(1);
            const float turn = plank->localRotation(), rad = turn * 3.14159265f / 180;
            highest = std::max(highest, turn);
            lowest = std::min(lowest, turn);
            const eng::Vec3 middle = plank->position();
            if (std::fabs(f.x() - middle.x) > kHalfLength * std::cos(rad)) continue;
            // The plank's top face under the character's middle.
            const float top = middle.y + (f.x() - middle.x) * std::tan(rad) + kHalfThickness / std::cos(rad);
            const float feet = f.y() - 0.5f;
            ASSERT_GT(f.y(), top) << "frame " << frame << ": the character's middle under the plank's top";
            framesOnIt += std::fabs(feet - top) < 0.1f;
        }
        EXPECT_EQ(f.died(), c.dies);
        if (c.dies) {
            EXPECT_NEAR(f.x(), 10 - kHalfLength - kHalfWidth, 0.05f) << "stopped at the plank's end";
            EXPECT_NEAR(highest, 0, 0.5f) << "the plank stays level";
            EXPECT_NEAR(lowest, 0, 0.5f) << "the plank stays level";
            continue;
        }
        EXPECT_GT(f.x(), 11.5f + kHalfWidth) << "ran on past the seesaw";
        EXPECT_NEAR(f.y(), 0.5f, 0.01f) << "on the floor again";
        EXPECT_EQ(framesOnIt, 8) << "it ran along the plank from a little left of the hinge to the end";
        EXPECT_GT(highest, 15) << "the left end went down under the landing";
        EXPECT_LT(lowest, -15) << "then the right end, under the character running on";
        // The right end rests on the floor: its lowest corner at the floor line.
        const float rad = plank->localRotation() * 3.14159265f / 180;
        EXPECT_LT(plank->localRotation(), -15);
        EXPECT_NEAR(plank->position().y - kHalfLength * std::sin(-rad) - kHalfThickness * std::cos(rad), 0, 0.03f);
    }
}

struct Props : Field {
    Props() {
        floater = place("Coin_Float", 20, 4);
        fan = place("Vent", 24, 0)->findChild("Fan");
        frames(1);
        S_Instance::PlayerSpeed = 0;
    }
    eng::GameObject* floater = nullptr;
    eng::GameObject* fan = nullptr;
};

TEST(S_FloaterAndRotor, StandStillAtTimeScaleZeroAndMoveWithTheClockOtherwise) {
    Props f;
    ASSERT_FIELD(f);
    f.t.engine.time().setTimeScale(0);
    const float y = f.floater->position().y, turn = f.fan->localRotation();
    f.frames(10);
    EXPECT_EQ(f.floater->position().y, y);
    EXPECT_EQ(f.fan->localRotation(), turn);
    f.t.engine.time().setTimeScale(1);
    f.frames(3);
    EXPECT_NE(f.floater->position().y, y);
    EXPECT_NEAR(f.fan->localRotation(), turn - 100 * 3 / 30.0f, 1e-3f) << "100 degrees a second, clockwise";
    f.t.engine.time().setTimeScale(2);
    const float before = f.fan->localRotation();
    f.frames(3);
    EXPECT_NEAR(f.fan->localRotation(), before - 100 * 3 * 2 / 30.0f, 1e-3f);
}

// The height change per frame is sin(t x Speed - phase) x strength, not scaled by the frame time.
TEST(S_Floater, EachFrameAddsTheWaveAtTheGameTime) {
    Props f;
    ASSERT_FIELD(f);
    f.pinTimeScale();
    // The phase is a whole number 0 .. 9: find it from one frame, then check the next ten.
    float y = f.floater->position().y;
    f.frames(1);
    double t = f.t.engine.time().time();
    float step = f.floater->position().y - y;
    int phase = -1;
    for (int k = 0; k < 10; ++k)
        if (std::fabs(std::sin(t * 5 - k) * 0.02 - step) < 1e-5) phase = k;
    ASSERT_GE(phase, 0) << "the phase is not a whole number from 0 to 9";
    for (int i = 0; i < 10; ++i) {
        y = f.floater->position().y;
        f.frames(1);
        t = f.t.engine.time().time();
        EXPECT_NEAR(f.floater->position().y - y, std::sin(t * 5 - phase) * 0.02, 1e-5);
        EXPECT_EQ(f.floater->position().z, 0);
    }
}

} // namespace

namespace {

// The floating origin moves every root object at once; a seesaw moved with its room keeps its
// plank on its pivot.
TEST(S_Balance, ASeesawShiftedWithItsRoomStaysOnItsPivot) {
    objtest::Field f;
    ASSERT_FIELD(f);
    eng::GameObject* seesaw = f.place("Balance", 20, 3);
    eng::GameObject* plank = seesaw->findChild("Plank");
    eng::GameObject* pivot = seesaw->findChild("Pivot");
    f.frames(5);
    S_Instance::PlayerSpeed = 0;
    seesaw->setPosition({20 - 150, 3, 0});
    f.frames(10);
    EXPECT_NEAR(pivot->position().x, -130, 1e-3f);
    EXPECT_NEAR(plank->position().x, pivot->position().x, 0.02f);
    EXPECT_NEAR(plank->position().y, pivot->position().y + 0.1875f, 0.02f);
}

} // namespace
