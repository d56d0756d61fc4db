// Downers and vents hold no state of their own: they write the controllers' flags. A downer
// sets Platform_fall while the character is inside and clears it on leaving (even inside
// another); a vent sets vent and clears isJumping on entry, and clears vent on leaving,
// whatever carries a normal-mode controller, and ignores what does not.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

// A downer zone of the given size centred at (x, y), as a room's tile would be.
eng::GameObject* downer(Field& f, float x, float y) { return f.place("Room_Downer", x, y); }

TEST(S_Downer, SetsPlatformFallInsideAndClearsItOnLeavingEither) {
    Field f;
    ASSERT_FIELD(f);
    downer(f, 3, 0.5f);
    downer(f, 3.6f, 0.5f);  // overlapping the first: together they reach 2.5 .. 4.1
    f.frames(1);
    S_Instance::PlayerSpeed = 0;
    struct Step {
        float x;
        bool fall;
    } steps[] = {{0.5f, false}, {2.3f, true}, {3.3f, true}, {4.0f, false}, {3.3f, true}, {6, false}};
    // 2.3: entering the first; 3.3: in both; 4.0: left the first, still in the second.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        f.holdAt(s.x, 0.5f);
        f.frames(1);
        EXPECT_EQ(f.controller->Platform_fall, s.fall);
    }
}

TEST(S_Downer, AColliderWithoutPlayerPawnChangesNothing) {
    Field f;
    ASSERT_FIELD(f);
    downer(f, 20, 5);
    eng::GameObject* probe = f.t.engine.createObject("Probe");
    probe->setTag("Ground");
    probe->setPosition({20, 5, 0});
    probe->addComponent<eng::BoxCollider2D>();
    f.frames(1);
    f.controller->Platform_fall = false;
    probe->setPosition({30, 5, 0});
    f.frames(1);
    probe->setPosition({20, 5, 0});
    f.frames(1);
    EXPECT_FALSE(f.controller->Platform_fall);
}

TEST(S_Vent, EntryLiftsAndUnblocksTapsLeavingEndsTheLift) {
    Field f;
    ASSERT_FIELD(f);
    f.place("Vent", 3, 0);
    f.frames(1);
    S_Instance::PlayerSpeed = 0;
    f.controller->isJumping = true;  // entering in mid-jump
    f.holdAt(3, 1.5f);
    f.frames(1);
    EXPECT_TRUE(f.controller->vent);
    EXPECT_FALSE(f.controller->isJumping);
    f.frames(1);  // the controller's next step turns the gravity
    EXPECT_FLOAT_EQ(f.rb->gravityScale(), -3);
    f.holdAt(6, 1.5f);
    f.frames(1);
    EXPECT_FALSE(f.controller->vent);
    f.frames(1);
    EXPECT_FLOAT_EQ(f.rb->gravityScale(), 9);
}

// A body without a normal-mode controller (here a falling crate) passes through untouched,
// and the character's flags stay as they were.
TEST(S_Vent, IgnoresWhatHasNoNormalModeController) {
    Field f;
    ASSERT_FIELD(f);
    f.place("Vent", 20, 0);
    eng::GameObject* crate = f.t.engine.createObject("Crate");
    crate->setTag("Player_Pawn");
    crate->setPosition({20, 3, 0});
    crate->addComponent<eng::Rigidbody2D>();
    crate->addComponent<eng::BoxCollider2D>();
    f.frames(1);
    f.controller->isJumping = true;
    f.frames(10);
    EXPECT_FALSE(f.controller->vent);
    EXPECT_TRUE(f.controller->isJumping);
}

} // namespace
