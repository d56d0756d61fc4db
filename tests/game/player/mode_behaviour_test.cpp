// What only one mode does: the gravity flip (by the sign of the gravity, once per landing,
// with the drawing turned over) and its log of contact normals, the thrust held against a
// ceiling, the snake's turns, and the flip mode's falling sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/player/ModeFixture.h"

namespace {

using modetest::contactWith;
using modetest::ModeRun;

struct ContactCount : eng::Component {
    int begun = 0;
    void onCollisionEnter(const eng::Contact&) override { ++begun; }
};

TEST(S_Player_Gravity, AHeldFingerBouncesBetweenFloorAndCeilingWithTheDrawingFollowing) {
    ModeRun r(Mode::Gravity);
    ASSERT_MODE_LOADED(r);
    r.stand();
    r.finger(true);
    int flips = 0;
    float last = r.gravity();
    for (int frame = 0; frame < 75; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const std::optional<std::string> stateBefore = r.active->groundState();
        r.frames(1);
        if (r.gravity() != last) {
            ++flips;
            EXPECT_EQ(stateBefore, "Ground") << "a flip needs a landing";
            EXPECT_EQ(r.gravity(), -last);
            last = r.gravity();
        }
        EXPECT_EQ(r.scaleY(), r.gravity() < 0 ? -20.0f : 20.0f);
        ASSERT_FALSE(r.died());
        EXPECT_GT(r.y(), 0.3f);
        EXPECT_LT(r.y(), 4.7f);
    }
    // A crossing of the 4 units between floor and ceiling takes about a quarter of a second.
    EXPECT_GE(flips, 6);
    EXPECT_LE(flips, 12);
}

struct FlipCase {
    float before;
    float after;
    float scale;
};

// By the sign at that moment: 0 or more goes to the ceiling, below 0 back to the floor.
const FlipCase kFlipCases[] = {{15, -15, -20}, {20, -15, -20}, {0, -15, -20}, {-15, 15, 20}, {-0.5f, 15, 20}};

TEST(S_Player_Gravity, AFlipGoesByTheSignOfTheGravityAndOncePerLanding) {
    for (const FlipCase& c : kFlipCases) {
        SCOPED_TRACE(testing::Message() << "from gravity " << c.before);
        ModeRun r(Mode::Gravity);
        ASSERT_MODE_LOADED(r);
        r.airborne();
        // A landing in mid-air, as far as the controller knows, so no real contact follows the flip.
        r.active->onCollisionEnter(contactWith(r.t.engine.find("RoomSpawner"), "Ground", {0, 1}));
        ASSERT_EQ(r.active->groundState(), "Ground");
        r.rb->setGravityScale(c.before);
        r.finger(true);
        r.frames(1);
        EXPECT_EQ(r.gravity(), c.after);
        EXPECT_EQ(r.scaleY(), c.scale);
        EXPECT_EQ(r.shown(), S_Instance::G_AirSprite);
        EXPECT_EQ(r.active->groundState(), "None");
        // Still held, no new landing: no second flip.
        r.frames(1);
        EXPECT_EQ(r.gravity(), c.after);
        EXPECT_EQ(r.scaleY(), c.scale);
    }
}

struct LandingCase {
    const char* tag;
    bool flips;
};

const LandingCase kLandingCases[] = {{"Ground", true}, {"Baril", true}, {"Platform", true}, {"Untagged", false}};

TEST(S_Player_Gravity, OnlyGroundBarrelsAndPlatformsAreSurfacesToFlipFrom) {
    for (const LandingCase& c : kLandingCases) {
        SCOPED_TRACE(c.tag);
        ModeRun r(Mode::Gravity);
        ASSERT_MODE_LOADED(r);
        r.airborne();
        ASSERT_EQ(r.active->groundState(), "None");
        r.active->onCollisionEnter(contactWith(r.t.engine.find("RoomSpawner"), c.tag, {0, 1}));
        r.finger(true);
        r.frames(1);
        EXPECT_EQ(r.gravity(), c.flips ? -15.0f : 15.0f);
    }
}

TEST(S_Player_Gravity, EveryContactBeginLogsItsNormalsXWhileEnabled) {
    ModeRun r(Mode::Gravity);
    ASSERT_MODE_LOADED(r);
    auto* seen = r.t.engine.addComponent<ContactCount>(*r.player);
    r.finger(true);
    r.frames(60);
    ASSERT_GE(seen->begun, 4);
    // Floor and ceiling both meet the character with a normal straight up or down.
    EXPECT_EQ(r.t.engine.log().count("0"), seen->begun);

    eng::GameObject* other = r.t.engine.find("RoomSpawner");
    r.active->onCollisionEnter(contactWith(other, "Ground", {-0.5f, 0.75f}));
    EXPECT_EQ(r.t.engine.log().count("-0.5"), 1);
    r.active->isEnabled = false;
    r.active->onCollisionEnter(contactWith(other, "Ground", {0.25f, 0.75f}));
    EXPECT_EQ(r.t.engine.log().count("0.25"), 0);
}

TEST(S_Player_Gravity, AMegaJumpFromTheCeilingKeepsTheDrawingUntilTheNextFlip) {
    ModeRun r(Mode::Gravity);
    ASSERT_MODE_LOADED(r);
    r.stand();
    r.finger(true);
    r.frames(1);
    r.finger(false);
    for (int frame = 0; frame < 30 && r.active->groundState() != "Ground"; ++frame) r.frames(1);
    ASSERT_EQ(r.active->groundState(), "Ground") << "landed on the ceiling";
    ASSERT_GT(r.y(), 4.0f);
    r.active->MegaJump(1.5f);
    EXPECT_EQ(r.gravity(), 20.0f);
    EXPECT_EQ(r.scaleY(), -20.0f);
    for (int frame = 0; frame < 30 && r.y() > 1; ++frame) r.frames(1);
    EXPECT_EQ(r.scaleY(), -20.0f) << "back on the floor, still drawn upside down";
    r.frames(2);
    ASSERT_EQ(r.active->groundState(), "Ground");
    r.finger(true);
    r.frames(1);
    EXPECT_EQ(r.gravity(), -15.0f);
    EXPECT_EQ(r.scaleY(), -20.0f) << "drawing and gravity agree again";
    EXPECT_FALSE(r.died());
}

TEST(S_Player_Thrust, HeldItRisesToTheCeilingAndReleasedItFallsAtOnce) {
    ModeRun r(Mode::Thrust);
    ASSERT_MODE_LOADED(r);
    r.stand();
    r.finger(true);
    float highest = r.y();
    for (int frame = 0; frame < 20; ++frame) {
        r.frames(1);
        EXPECT_EQ(r.gravity(), -9.0f);
        highest = std::max(highest, r.y());
    }
    // The ceiling's underside is at 5; the character is 1 unit tall.
    EXPECT_NEAR(highest, 4.5f, 0.05f);
    EXPECT_NEAR(r.y(), 4.5f, 0.05f);
    EXPECT_FALSE(r.died()) << "lying against the ceiling is harmless";
    r.finger(false);
    r.frames(1);
    EXPECT_EQ(r.gravity(), 9.0f);
    EXPECT_EQ(r.shown(), S_Instance::T_AirSprite) << "the air sprite stays until a contact begins";
    r.frames(1);
    EXPECT_LT(r.vy(), 0.0f);
}

TEST(S_Player_Thrust, ADownerZoneEnteredWithTheFingerHeldKeepsTheThrust) {
    ModeRun r(Mode::Thrust);
    ASSERT_MODE_LOADED(r);
    r.airborne();
    r.finger(true);
    r.frames(1);
    ASSERT_EQ(r.gravity(), -9.0f);
    r.active->Platform_fall = true;
    r.frames(3);
    EXPECT_EQ(r.gravity(), -9.0f);
    r.finger(false);
    r.frames(1);
    EXPECT_EQ(r.gravity(), 9.0f);
}

TEST(S_Player_Snake, EachReleaseReversesTheDirection) {
    ModeRun r(Mode::Snake);
    ASSERT_MODE_LOADED(r);
    r.stand();
    ASSERT_EQ(r.gravity(), 9.0f);
    // A long press, then a release: up. A tap, then a release: down. Another: up.
    const struct {
        int held;
        float after;
    } presses[] = {{12, -9}, {1, 9}, {1, -9}, {4, 9}};
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << "held " << p.held << " frames");
        r.finger(true);
        r.frames(p.held);
        EXPECT_EQ(r.shown(), S_Instance::S_AirSprite);
        r.finger(false);
        r.frames(1);
        EXPECT_EQ(r.gravity(), p.after);
        EXPECT_EQ(r.shown(), S_Instance::S_FloorSprite);
        r.frames(2);
        EXPECT_EQ(r.gravity(), p.after) << "untouched frames after the turn change nothing";
        ASSERT_FALSE(r.died());
    }
}

TEST(S_Player_Snake, AContactWhileHeldShowsTheFloorSpriteUntilTheNextHover) {
    ModeRun r(Mode::Snake);
    ASSERT_MODE_LOADED(r);
    r.airborne();
    r.finger(true);
    r.frames(1);
    r.active->onCollisionEnter(contactWith(r.t.engine.find("RoomSpawner"), "Ground", {0, 1}));
    EXPECT_EQ(r.shown(), S_Instance::S_FloorSprite);
    r.frames(1);
    EXPECT_EQ(r.shown(), S_Instance::S_AirSprite);
    EXPECT_FALSE(r.died());
}

struct FallingSpriteCase {
    const char* name;
    float vy;
    bool air;
};

const FallingSpriteCase kFallingSpriteCases[] = {
    {"exactly the threshold", 0.0f, false},
    {"a hair below", std::nextafter(0.0f, -1.0f), true},
    {"rising", 1.0f, false},
    {"falling", -2.0f, true},
};

// Gravity is switched off in the air so that the velocity the step reads is exactly as set.
TEST(S_Player_Flip, TheAirSpriteShowsOnlyBelowTheFallingThreshold) {
    for (const FallingSpriteCase& c : kFallingSpriteCases) {
        SCOPED_TRACE(c.name);
        ModeRun r(Mode::Flip);
        ASSERT_MODE_LOADED(r);
        r.stand();
        ASSERT_EQ(r.shown(), S_Instance::F_FloorSprite);
        r.player->setPosition({r.x(), 3, 0});
        r.rb->setGravityScale(0);
        r.rb->setVelocity({0, c.vy});
        r.frames(1);
        EXPECT_EQ(r.shown(), c.air ? S_Instance::F_AirSprite : S_Instance::F_FloorSprite);
    }
}

TEST(S_Player_Flip, WalkingOffALedgeShowsTheAirSpriteUntilTheLanding) {
    ModeRun r(Mode::Flip);
    ASSERT_MODE_LOADED(r);
    r.stand();
    r.player->setPosition({r.x(), 2, 0});
    r.frames(2);
    EXPECT_EQ(r.shown(), S_Instance::F_AirSprite);
    for (int frame = 0; frame < 20 && r.vy() != 0; ++frame) r.frames(1);
    EXPECT_EQ(r.vy(), 0.0f);
    EXPECT_EQ(r.shown(), S_Instance::F_FloorSprite);
    EXPECT_FALSE(r.died());
}

} // namespace
