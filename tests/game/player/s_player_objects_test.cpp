// The runner's branches that act on level objects, played through the real objects on the
// practice course: a touch near a barrel blows it away (without one the runner dies against
// it), a touch in a downer zone drops through the platform underfoot (without the zone it
// jumps), and holding the glide over a vent rises (without the vent it sinks).
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

TEST(S_PlayerWithObjects, ATouchNearABarrelBlowsItAwayAndTheRunGoesOn) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touching once the barrel is in reach" : "never touching");
        Field f;
        ASSERT_FIELD(f);
        f.place("Baril", 6, 0);
        bool blasted = false;
        for (int i = 0; i < 40 && !f.died() && f.x() < 9; ++i) {
            f.pinTimeScale();
            f.finger(touch && f.controller->IsNearBaril && !blasted);
            f.frames(1);
            if (f.count("Baril") == 0 && !blasted) {
                blasted = true;
                EXPECT_TRUE(f.controller->isJumping);
            }
        }
        EXPECT_EQ(blasted, touch);
        EXPECT_EQ(f.died(), !touch);
        EXPECT_EQ(f.count("FX_Explosion"), touch ? 1 : 0);
        if (touch) {
            EXPECT_GE(f.x(), 9.0f);
            EXPECT_FALSE(f.controller->IsNearBaril);
        }
    }
}

TEST(S_PlayerWithObjects, ATouchInADownerZoneDropsThroughThePlatform) {
    for (bool zone : {true, false}) {
        SCOPED_TRACE(zone ? "in a downer zone" : "no downer");
        Field f;
        ASSERT_FIELD(f);
        f.place("Platform", 5, 1);  // the plank's top at y 2
        if (zone) f.place("Room_Downer", 5, 2.5f);
        f.frames(1);
        // Dropped onto the plank from above, as a jump would bring it there.
        f.holdAt(4.6f, 3.5f);
        S_Instance::PlayerSpeed = 0.5f;  // slow, so it is still on the plank when it touches
        f.frames(10);
        ASSERT_NEAR(f.y(), 2.5f, 0.01f) << "standing on the plank";
        ASSERT_EQ(f.controller->Platform_fall, zone);
        f.finger(true);
        f.frames(1);
        f.finger(false);
        EXPECT_TRUE(f.controller->isJumping);
        if (zone) {
            EXPECT_LT(f.rb->velocity().y, -10 + 1e-3f) << "pushed down through the plank";
            f.frames(20);
            EXPECT_NEAR(f.y(), 0.5f, 0.01f) << "landed on the ground below";
        } else {
            EXPECT_GT(f.rb->velocity().y, 0) << "a plain jump";
        }
    }
}

TEST(S_PlayerWithObjects, HoldingTheGlideOverAVentRises) {
    for (bool vent : {true, false}) {
        SCOPED_TRACE(vent ? "over a vent" : "no vent");
        Field f;
        ASSERT_FIELD(f);
        if (vent) f.place("Vent", 5, 0);
        f.frames(1);
        S_Instance::PlayerSpeed = 0;  // hangs over the vent
        f.holdAt(5, 2.5f);
        f.frames(1);  // off the ground
        f.holdAt(5, 2.5f);
        f.rb->setVelocity({0, -1});
        f.finger(true);
        f.frames(1);
        EXPECT_TRUE(f.controller->Falling) << "the glide opens";
        EXPECT_FLOAT_EQ(f.rb->gravityScale(), vent ? -3 : 0.5f);
        const float start = f.y();
        f.frames(8);
        if (vent) {
            EXPECT_FLOAT_EQ(f.rb->gravityScale(), -3) << "rising ends the glide, the updraft stays";
            EXPECT_FALSE(f.controller->Falling);
            EXPECT_GT(f.y(), start);
        } else {
            EXPECT_FLOAT_EQ(f.rb->gravityScale(), 0.5f);
            EXPECT_TRUE(f.controller->Falling);
            EXPECT_LT(f.y(), start);
        }
    }
}

} // namespace
