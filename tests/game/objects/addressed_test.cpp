// Which mode controllers each object reaches, mode by mode: bumpers launch with the normal,
// gravity, thrust and flip controllers' mega jump and never for snake (though they are spent);
// downers and the barrel detector write the normal, gravity and thrust controllers only; a
// switch cube closing on the character kills it in every mode.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/player/ModeControllers.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

struct ModeCase {
    Mode mode;
    bool launched, zoneFlags;
    const char* name() const { return modeInfo(mode).controller; }
    PlayerController* controller(eng::GameObject& player) const { return modeController(player, mode); }
};

const ModeCase kModeCases[] = {
    {Mode::Normal, true, true}, {Mode::Gravity, true, true}, {Mode::Thrust, true, true},
    {Mode::Flip, true, false},  {Mode::Snake, false, false},
};

// The course with this mode's controller in charge, before the first frame.
void putInCharge(Field& f, const ModeCase& mode) {
    for (const ModeCase& m : kModeCases) m.controller(*f.player)->isEnabled = false;
    mode.controller(*f.player)->isEnabled = true;
}

TEST(ObjectsByMode, BumpersLaunchInEveryModeButSnake) {
    for (const ModeCase& mode : kModeCases) {
        SCOPED_TRACE(mode.name());
        Field f;
        ASSERT_FIELD(f);
        putInCharge(f, mode);
        eng::GameObject* bumper = f.place("Bumper", 3, 0);
        f.frames(1);
        float fastest = 0;
        for (int i = 0; i < 40 && f.count("Bumper") && !f.died(); ++i) {
            f.holdAt(1.5f + 0.1f * i, 0.5f);  // carried through at the same pace in every mode
            f.frames(1);
            fastest = std::max(fastest, std::fabs(f.rb->velocity().y));
            if (f.spriteOf(bumper) == f.sprite("Textures/Objects/BumperSpent")) break;
        }
        f.frames(1);
        fastest = std::max(fastest, std::fabs(f.rb->velocity().y));
        EXPECT_EQ(f.spriteOf(bumper), f.sprite("Textures/Objects/BumperSpent"));
        if (mode.launched)
            EXPECT_GT(fastest, 15) << "a mega jump of 1.5";
        else
            EXPECT_LT(fastest, 5) << "only gravity moved it";
    }
}

TEST(ObjectsByMode, DownersAndTheBarrelDetectorWriteNormalGravityAndThrustOnly) {
    Field f;
    ASSERT_FIELD(f);
    f.place("Room_Downer", 20, 4.5f);
    f.place("Baril", 21, 4);
    f.frames(1);
    for (const ModeCase& m : kModeCases) m.controller(*f.player)->CollisionOther = {};
    S_Instance::PlayerSpeed = 0;
    f.holdAt(20, 4.5f);
    f.frames(1);
    for (const ModeCase& m : kModeCases) {
        SCOPED_TRACE(m.name());
        PlayerController* c = m.controller(*f.player);
        EXPECT_EQ(c->Platform_fall, m.zoneFlags);
        EXPECT_EQ(c->IsNearBaril, m.zoneFlags);
        EXPECT_EQ(c->CollisionOther.get() != nullptr, m.zoneFlags);
    }
}

TEST(ObjectsByMode, ACubeClosingOnTheCharacterKillsInEveryMode) {
    for (const ModeCase& mode : kModeCases) {
        SCOPED_TRACE(mode.name());
        Field f;
        ASSERT_FIELD(f);
        putInCharge(f, mode);
        ASSERT_TRUE(f.pressInsidePassableCubes({5}, 5));
        EXPECT_TRUE(f.died());
        EXPECT_EQ(f.count("UI_Revive"), 1);
    }
}

// The cube's death freezes the run at time scale 0, but the frame after it still reports the
// closed cube as a new solid contact, and every later press toggles the cubes again: none of
// it may reach a controller, so one revive screen stays the only one and nothing moves.
TEST(ObjectsByMode, AfterADeathNothingReachesTheControllersInEveryMode) {
    for (const ModeCase& mode : kModeCases) {
        SCOPED_TRACE(mode.name());
        Field f;
        ASSERT_FIELD(f);
        putInCharge(f, mode);
        // Running into a passable cube, which closes on the front of the character; a second
        // gate further on closes and opens with each later press.
        f.place("YellowCube_Off", 5, 0);
        f.place("YellowCube_Off", 6.3f, 0);
        f.pinTimeScale();
        for (int i = 0; i < 60 && f.x() < 4.3f; ++i) {
            f.holdAt(f.x(), 0.5f);
            f.frames(1);
        }
        ASSERT_FALSE(f.died());
        f.finger(true);
        f.frames(1);
        ASSERT_TRUE(f.died());
        const eng::Vec3 at = f.player->position();
        const eng::Vec2 v = f.rb->velocity();  // the normal mode jumped on the same press
        std::vector<int> screens;
        for (bool down : {true, true, false, true, false, true, true}) {
            f.finger(down);
            f.frames(1);
            screens.push_back(f.count("UI_Revive"));
        }
        for (const ModeCase& m : kModeCases) m.controller(*f.player)->MegaJump(1.5f);
        f.frames(1);
        screens.push_back(f.count("UI_Revive"));
        EXPECT_EQ(screens, std::vector<int>(8, 1));
        EXPECT_EQ(f.t.engine.time().timeScale(), 0.0f);
        EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
        EXPECT_EQ(f.player->position().x, at.x);
        EXPECT_EQ(f.player->position().y, at.y);
        EXPECT_EQ(f.rb->velocity().y, v.y) << "a mega jump after the death";
        for (const ModeCase& m : kModeCases) EXPECT_TRUE(m.controller(*f.player)->outOfPlay()) << m.name();
    }
}

} // namespace
