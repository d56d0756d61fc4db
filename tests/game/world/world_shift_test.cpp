// The floating origin and the camera: no shift at x = 150, the exact positions after one,
// children carried by their roots, the trail's particles, and a radius that holds a shift.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/world/S_Camera.h"
#include "game/world/S_WorldShift.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr float kOffset = 5;

// A bare world: the character (no controller, so nothing moves it), a camera following it,
// a root object with a child, a trail, and the manager.
struct World {
    explicit World(bool checkParticles = true, float distance = 100) {
        player = t.engine.createObject("P_Player");
        trail = t.engine.createObject("Trail", player);
        particles = trail->addComponent<eng::ParticleSystem>();
        particles->settings().playOnAwake = false;
        particles->settings().startLifetime = 100;
        camera = t.engine.createObject("MainCamera");
        camera->setPosition({kOffset, 2.5f, -10});
        auto* follow = camera->addComponent<S_Camera>();
        follow->Player_ref = player->ref();
        follow->Offset_x = kOffset;
        crate = t.engine.createObject("Crate");
        item = t.engine.createObject("Item", crate);
        manager = t.engine.createObject("WorldShift")->addComponent<S_WorldShift>();
        manager->trailRenderer = trail->ref();
        manager->checkParticles = checkParticles;
        manager->distance = distance;
        t.run(1);
    }
    // Puts the pieces where a test wants them, then runs one frame.
    void frameWith(eng::Vec3 character, eng::Vec3 crateAt) {
        player->setPosition(character);
        crate->setPosition(crateAt);
        item->setLocalPosition({1.5f, 2, 0});
        particles->clear();
        eng::Particle p;
        p.position = {character.x - 1, character.y, 0};
        p.remainingLifetime = p.startLifetime = 100;
        particles->setParticles(&p, 1);
        t.run(1);
    }
    eng::Vec3 particle() {
        eng::Particle p;
        return particles->getParticles(&p, 1) == 1 ? p.position : eng::Vec3{NAN, NAN, NAN};
    }

    test::TestEngine t;
    eng::GameObject *player, *trail, *camera, *crate, *item;
    eng::ParticleSystem* particles;
    S_WorldShift* manager;
};

void expectVec(eng::Vec3 got, eng::Vec3 want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
}

TEST(WorldShift, AtExactly150NothingMoves) {
    World w;
    w.frameWith({150, 3, 0}, {160, -2.5f, 5});
    expectVec(w.player->position(), {150, 3, 0});
    expectVec(w.crate->position(), {160, -2.5f, 5});
    expectVec(w.camera->position(), {150 + kOffset, 2.5f, -10});
    expectVec(w.particle(), {149, 3, 0});
}

TEST(WorldShift, BeyondIt_EveryRootMovesBackByTheCharactersX) {
    World w;
    w.frameWith({150.5f, 3, 0}, {160, -2.5f, 5});
    expectVec(w.player->position(), {0, 3, 0});
    expectVec(w.crate->position(), {9.5f, -2.5f, 0});
    expectVec(w.camera->position(), {kOffset, 2.5f, -10});
    // A child keeps its place under its root, so it moved along.
    expectVec(w.item->localPosition(), {1.5f, 2, 0});
    expectVec(w.item->position(), {11, -0.5f, 0});
    expectVec(w.particle(), {-1, 3, 0});
}

TEST(WorldShift, WithoutCheckParticlesTheTrailStaysPut) {
    World w(/*checkParticles=*/false);
    w.frameWith({150.5f, 3, 0}, {160, -2.5f, 5});
    expectVec(w.player->position(), {0, 3, 0});
    expectVec(w.particle(), {149.5f, 3, 0});
}

TEST(WorldShift, WithoutATrailTheShiftStillHappens) {
    World w;
    w.manager->trailRenderer = {};
    w.frameWith({151, 0, 0}, {200, 1, 0});
    expectVec(w.player->position(), {0, 0, 0});
    expectVec(w.crate->position(), {49, 1, 0});
    expectVec(w.particle(), {150, 0, 0});
}

TEST(WorldShift, ARadiusAbove150HoldsTheShiftUntilTheCharacterIsFartherOut) {
    World w(true, 200);
    w.frameWith({180, 0, 0}, {190, 0, 0});
    expectVec(w.player->position(), {180, 0, 0});
    w.frameWith({201, 0, 0}, {190, 0, 0});
    expectVec(w.player->position(), {0, 0, 0});
    expectVec(w.crate->position(), {-11, 0, 0});
}

TEST(WorldShift, ObjectsMadeAfterTheLastSearchMoveToo) {
    World w;
    w.manager->collectObjectsOnce = false;
    eng::GameObject* late = w.t.engine.createObject("Late");
    late->setPosition({155, 1, 2});
    w.frameWith({152, 0, 0}, {0, 0, 0});
    expectVec(late->position(), {3, 1, 0});
    expectVec(w.crate->position(), {-152, 0, 0});
}

} // namespace
