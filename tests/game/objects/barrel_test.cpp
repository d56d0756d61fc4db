// Explosive barrels and the character's barrel detector: the impulse table of Explode, the
// effect it leaves, and the flags the detector writes (the last barrel in, the first out,
// the destroyed barrel's end of overlap).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "game/objects/S_BarilExplosion.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

// A barrel whose start has run, the character hung still in the air above the course.
struct Blast : Field {
    Blast() {
        barrel = place("Baril", 10, 6);
        frames(1);
        S_Instance::PlayerSpeed = 0;
    }
    eng::Vec2 explodeFrom(float dx, float dy, float strength) {
        auto* b = barrel->getComponent<S_BarilExplosion>();
        b->ExplosionForceMulti = strength;
        eng::Vec3 at = barrel->position();
        holdAt(at.x + dx, at.y + dy);
        b->Explode();
        return rb->velocity();  // mass 1: the impulse itself
    }
    eng::GameObject* barrel = nullptr;
};

TEST(S_BarilExplosion, ImpulseAwayFromTheBarrelClampedForwardAndUp) {
    const float diag = std::sqrt(0.5f);
    struct Case {
        const char* name;
        float dx, dy, strength;
        float ix, iy;
    } cases[] = {
        {"right, same height", 2, 0, 60, 30, 0},
        {"straight above", 0, 2, 60, 0, 60},
        {"45 degrees up and right", 1.5f, 1.5f, 60, 30, 60 * diag},  // about 42.43
        {"left: nothing backwards", -2, 0, 60, 0, 0},
        {"below: nothing downwards", 0, -2, 60, 0, 0},
        {"up and left: only the lift", -1.5f, 1.5f, 60, 0, 60 * diag},
        {"exactly on the barrel", 0, 0, 60, 0, 0},
        {"strength 20 to the right stays under the cap", 2, 0, 20, 20, 0},
        {"strength 20 at 45 degrees", 1, 1, 20, 20 * diag, 20 * diag},
        {"strength 100 straight above is capped at 60", 0, 3, 100, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blast f;
        ASSERT_FIELD(f);
        eng::Vec2 v = f.explodeFrom(c.dx, c.dy, c.strength);
        EXPECT_NEAR(v.x, c.ix, 1e-3f);
        EXPECT_NEAR(v.y, c.iy, 1e-3f);
        EXPECT_TRUE(f.barrel->destroyPending());
    }
}

TEST(S_BarilExplosion, LeavesOneEffectWhereTheBarrelWasAndShakesTheCameraBack) {
    Blast f;
    ASSERT_FIELD(f);
    eng::GameObject* camera = f.t.engine.find("MainCamera");
    ASSERT_NE(camera, nullptr);
    const float cameraY = camera->position().y;
    f.explodeFrom(0, 2, 60);
    f.frames(1);
    int shaken = camera->position().y != cameraY;
    EXPECT_EQ(f.count("Baril"), 0);
    ASSERT_EQ(f.count("FX_Explosion"), 1);
    eng::GameObject* fx = f.t.engine.find("FX_Explosion");
    EXPECT_FLOAT_EQ(fx->position().x, 10);
    EXPECT_FLOAT_EQ(fx->position().y, 6);
    int blasts = 0;
    for (const auto& s : f.t.backend.playedSounds()) blasts += s.clip == "Audio/Explosion";
    EXPECT_EQ(blasts, 1);
    // A few frames of shake, then the camera is back at its height.
    for (int i = 0; i < 10; ++i) {
        f.frames(1);
        shaken += camera->position().y != cameraY;
    }
    EXPECT_EQ(shaken, 5);  // six frames, the last of which settles
    EXPECT_FLOAT_EQ(camera->position().y, cameraY);
    f.frames(20);  // 0.8 s of game time in all
    EXPECT_EQ(f.count("FX_Explosion"), 0);
}

// The detector on the character, with barrels moved in and out of its reach (1.6 units ahead).
struct Detector : Field {
    Detector() {
        frames(1);
        S_Instance::PlayerSpeed = 0;
        holdAt(5, 4);
        frames(1);
        controller->CollisionOther = {};  // the ground it stood on
    }
    eng::GameObject* barrelAt(float x, float y, const char* tag = "Baril") {
        eng::GameObject* b = place("Baril", x, y);
        b->setTag(tag);
        return b;
    }
    void step() {
        holdAt(5, 4);
        frames(1);
    }
    // A barrel a unit ahead, in reach, once the detector has seen it.
    eng::GameObject* barrelInReach() {
        eng::GameObject* b = barrelAt(6, 3.6f);
        step();
        return b;
    }
};

TEST(S_NearDetector, TheLastBarrelInIsNamedAndTheFirstOutClearsTheFlag) {
    Detector f;
    ASSERT_FIELD(f);
    eng::GameObject* first = f.barrelInReach();
    EXPECT_TRUE(f.controller->IsNearBaril);
    EXPECT_EQ(f.controller->CollisionOther.get(), first);
    // Lower than the first: barrels side by side at one height would join one fixture.
    eng::GameObject* second = f.barrelAt(6.2f, 3.4f);
    f.step();
    EXPECT_EQ(f.controller->CollisionOther.get(), second);
    first->setPosition({20, 3.6f, 0});
    f.step();
    EXPECT_FALSE(f.controller->IsNearBaril) << "the flag is not a count";
    EXPECT_EQ(f.controller->CollisionOther.get(), second) << "leaving leaves CollisionOther alone";
}

TEST(S_NearDetector, AnExplodedBarrelsEndOfOverlapClearsTheFlag) {
    Detector f;
    ASSERT_FIELD(f);
    eng::GameObject* barrel = f.barrelInReach();
    ASSERT_TRUE(f.controller->IsNearBaril);
    barrel->getComponent<S_BarilExplosion>()->Explode();
    f.step();
    EXPECT_FALSE(f.controller->IsNearBaril);
    EXPECT_EQ(f.controller->CollisionOther.get(), nullptr) << "a destroyed barrel counts as none";
}

TEST(S_NearDetector, AColliderWithoutBarilIsIgnored) {
    Detector f;
    ASSERT_FIELD(f);
    f.barrelAt(6, 3.6f, "Ground");
    f.step();
    EXPECT_FALSE(f.controller->IsNearBaril);
    EXPECT_EQ(f.controller->CollisionOther.get(), nullptr);
}

} // namespace
