// Drop-through platforms: a drop turns the one-way side upside down and pushes the character
// down at 10 keeping its horizontal speed; a second request during the drop changes nothing;
// the platform turns back after 0.5 s of game time (0.25 s real at time scale 2), or at once
// when the character leaves its zone, though a new drop waits for the half second.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/objects/S_VerticalPlatform.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

// A platform in the air, its plank's top at y 3, the character standing still on it.
struct OnPlatform : Field {
    explicit OnPlatform(double dt = 1.0 / 30.0) : Field(dt) {
        platform = place("Platform", 5, 2);
        effector = platform->findChild("Plank")->getComponent<eng::PlatformEffector2D>();
        drop = platform->getComponent<S_VerticalPlatform>();
        frames(1);
        S_Instance::PlayerSpeed = 0;
        holdAt(5, 3.5f);
        frames(3);
    }
    float offset() const { return effector->rotationalOffset; }
    // Frames with the character held under the plank, inside the zone.
    void underThePlank(int n) {
        for (int i = 0; i < n; ++i) {
            holdAt(5, 2);
            frames(1);
        }
    }
    eng::GameObject* platform = nullptr;
    eng::PlatformEffector2D* effector = nullptr;
    S_VerticalPlatform* drop = nullptr;
};

TEST(S_VerticalPlatform, ADropPushesDownKeepingTheHorizontalSpeed) {
    OnPlatform f;
    ASSERT_FIELD(f);
    ASSERT_NEAR(f.y(), 3.5f, 0.01f) << "the character should stand on the plank";
    f.rb->setVelocity({7, 0});
    f.drop->CancelCollision();
    EXPECT_FLOAT_EQ(f.rb->velocity().x, 7);
    EXPECT_FLOAT_EQ(f.rb->velocity().y, -10);
    EXPECT_EQ(f.offset(), 180);
    EXPECT_TRUE(f.controller->Platform_fall);
}

TEST(S_VerticalPlatform, ASecondRequestDuringTheDropChangesNothing) {
    OnPlatform f;
    ASSERT_FIELD(f);
    f.drop->CancelCollision();
    f.underThePlank(5);  // a sixth of a second in
    f.holdAt(5, 3.5f);
    f.drop->CancelCollision();
    EXPECT_FLOAT_EQ(f.rb->velocity().y, 0) << "no second push";
    // One routine only: the platform turns back once, 0.5 s after the first request.
    f.underThePlank(9);  // 14 frames: 0.467 s
    EXPECT_EQ(f.offset(), 180);
    f.underThePlank(1);  // 0.5 s
    EXPECT_EQ(f.offset(), 0);
    f.drop->CancelCollision();
    EXPECT_EQ(f.offset(), 180) << "after the half second a new drop starts";
}

TEST(S_VerticalPlatform, AtTimeScaleTwoItTurnsBackAfterAQuarterSecondOfRealTime) {
    OnPlatform f(1.0 / 60.0);
    ASSERT_FIELD(f);
    f.t.engine.time().setTimeScale(2);
    const double startReal = f.t.engine.time().unscaledTime();
    f.drop->CancelCollision();
    int frames = 0;
    while (f.offset() == 180 && frames < 60) {
        f.underThePlank(1);
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    EXPECT_NEAR(f.t.engine.time().unscaledTime() - startReal, 0.25, 1e-6);
}

TEST(S_VerticalPlatform, LeavingTheZoneRestoresAtOnceButANewDropWaits) {
    OnPlatform f;
    ASSERT_FIELD(f);
    f.drop->CancelCollision();
    f.underThePlank(3);  // 0.1 s
    EXPECT_EQ(f.offset(), 180);
    f.holdAt(5, -5);  // gone from the zone at 0.133 s
    f.frames(1);
    EXPECT_EQ(f.offset(), 0);
    f.holdAt(5, 3.5f);
    f.drop->CancelCollision();
    EXPECT_EQ(f.offset(), 0) << "the drop under way still holds off a new one";
    EXPECT_FLOAT_EQ(f.rb->velocity().y, 0);
    f.frames(11);  // 0.5 s since the first
    f.drop->CancelCollision();
    EXPECT_EQ(f.offset(), 180);
}

// Only the character's collider leaving the zone turns the platform back.
TEST(S_VerticalPlatform, AnotherColliderLeavingTheZoneChangesNothing) {
    OnPlatform f;
    ASSERT_FIELD(f);
    eng::GameObject* probe = f.t.engine.createObject("Probe");
    probe->setTag("Ground");
    probe->setPosition({5, 2.5f, 0});
    probe->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    f.frames(1);
    f.drop->CancelCollision();
    f.holdAt(5, 2);
    probe->setPosition({40, 2.5f, 0});
    f.frames(1);
    EXPECT_EQ(f.offset(), 180);
}

} // namespace
