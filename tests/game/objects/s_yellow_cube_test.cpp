// Switch cubes: each new press toggles every cube once from its own state (holding counts
// once); the editor sprite gives the starting state; a cube turning solid around the character
// kills it, with one revive screen however many cubes close on it; turning passable around
// it does nothing.
#include <gtest/gtest.h>

#include "game/objects/S_YellowCube.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

struct Cubes : Field {
    Cubes() {
        solid = place("YellowCube", 8, 0);
        passable = place("YellowCube_Off", 9.3f, 0);
        frames(1);
        S_Instance::PlayerSpeed = 0;  // the character stands where it is put; taps only switch
    }
    bool isSolid(eng::GameObject* cube) { return cube->getComponent<S_YellowCube>()->solid(); }
    void press(bool down) {
        finger(down);
        frames(1);
    }
    eng::GameObject* solid = nullptr;
    eng::GameObject* passable = nullptr;
};

TEST(S_YellowCube, EachNewPressTogglesEveryCubeOnceFromItsOwnState) {
    Cubes f;
    ASSERT_FIELD(f);
    const eng::Sprite* on = f.sprite("Textures/Objects/CubeOn");
    const eng::Sprite* off = f.sprite("Textures/Objects/CubeOff");
    struct Step {
        bool down;
        bool firstSolid;  // the second is always the opposite
    } steps[] = {{false, true}, {true, false}, {true, false}, {true, false}, {false, false}, {true, true},
                 {false, true}, {true, false}};
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << i++);
        f.press(s.down);
        EXPECT_EQ(f.isSolid(f.solid), s.firstSolid);
        EXPECT_EQ(f.isSolid(f.passable), !s.firstSolid);
        EXPECT_EQ(f.spriteOf(f.solid), s.firstSolid ? on : off);
        EXPECT_EQ(f.spriteOf(f.passable), s.firstSolid ? off : on);
    }
}

// Every mode is tried in addressed_test.cpp; here the gate of two cubes closing at once.
TEST(S_YellowCube, TwoCubesClosingOnTheCharacterOpenOneReviveScreen) {
    Field f;
    ASSERT_FIELD(f);
    ASSERT_TRUE(f.pressInsidePassableCubes({5, 5.65f}, 5.3f));
    EXPECT_TRUE(f.died());
    EXPECT_EQ(f.count("UI_Revive"), 1);
}

TEST(S_YellowCube, TurningPassableAroundTheCharacterDoesNothing) {
    Field f;
    ASSERT_FIELD(f);
    eng::GameObject* cube = f.place("YellowCube", 5, 0);
    f.frames(1);
    S_Instance::PlayerSpeed = 0;
    // The character is put inside the solid cube, as when it lands in a gate closing on it.
    f.holdAt(5, 0.5f);
    f.finger(true);
    f.frames(3);
    EXPECT_FALSE(cube->getComponent<S_YellowCube>()->solid());
    EXPECT_FALSE(f.died());
    EXPECT_EQ(f.count("UI_Revive"), 0);
}

// A solid cube is ground to run on and a wall to run into.
TEST(S_YellowCube, RunningIntoASolidCubeKillsAndThroughAPassableOneDoesNot) {
    for (const char* which : {"YellowCube", "YellowCube_Off"}) {
        SCOPED_TRACE(which);
        Field f;
        ASSERT_FIELD(f);
        f.place(which, 5, 0);
        f.frames(1);
        for (int i = 0; i < 30 && !f.died(); ++i) {
            f.pinTimeScale();
            f.frames(1);
        }
        EXPECT_EQ(f.died(), std::string(which) == "YellowCube");
    }
}

} // namespace
