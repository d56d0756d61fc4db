// Bumpers: the first entry of the character launches it with the enabled controller's mega
// jump of 1.5 and flattens the bumper; a spent bumper (also one that starts spent) launches
// nothing, and a controller that is not in charge is not launched though the bumper is spent.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/S_Bumper.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

// A mega jump of 1.5 sets the vertical speed to 30 in the physics step the bumper is entered
// in; the frame's remaining steps take at most one frame's gravity (scale 9) off it.
void expectLaunched(Field& f, float top) {
    EXPECT_LE(top, 20 * 1.5f + 1e-3f);
    EXPECT_GE(top, 20 * 1.5f - 9 * 9.81f * f.t.engine.time().deltaTime() - 1e-3f);
}

// Runs the character at the bumper until it has gone past, returning the highest vertical
// velocity seen just after a frame.
float runThrough(Field& f, float until) {
    float top = f.rb->velocity().y;
    for (int i = 0; i < 60 && f.x() < until; ++i) {
        f.pinTimeScale();
        f.frames(1);
        top = std::max(top, f.rb->velocity().y);
    }
    return top;
}

TEST(S_Bumper, FiresOncePerLifetime) {
    struct Case {
        const char* name;
        bool startsSpent;
        bool enabled;
        bool launches;
    } cases[] = {
        {"armed, the runner in charge", false, true, true},
        {"starts spent", true, true, false},
        {"the normal controller not in charge", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        ASSERT_FIELD(f);
        eng::GameObject* bumper = f.place("Bumper", 3, 0);
        const eng::Sprite* spent = f.sprite("Textures/Objects/BumperSpent");
        if (c.startsSpent) bumper->getComponent<eng::SpriteRenderer>()->setSprite(spent);
        f.frames(1);
        f.controller->isEnabled = c.enabled;
        if (!c.enabled) {  // the disabled controller does not move it: carry it through
            for (int i = 0; i < 10; ++i) {
                f.holdAt(1.5f + 0.25f * i, 0.5f);
                f.frames(1);
            }
        } else {
            float top = runThrough(f, 5);
            if (c.launches)
                expectLaunched(f, top);
            else
                EXPECT_LT(top, 1e-3f);
            EXPECT_EQ(f.controller->isJumping, c.launches);
        }
        if (!c.enabled) {
            EXPECT_FLOAT_EQ(f.rb->velocity().y, 0);
        }
        EXPECT_EQ(f.spriteOf(bumper), spent);
        int boings = 0;
        for (const auto& s : f.t.backend.playedSounds()) boings += s.clip == "Audio/Bumper";
        EXPECT_EQ(boings, c.startsSpent ? 0 : 1);
        auto* puff = bumper->findChild("Puff")->getComponent<eng::ParticleSystem>();
        EXPECT_EQ(puff->particleCount() > 0, !c.startsSpent) << "the launch's puff";
    }
}

TEST(S_Bumper, ASecondEntryLaunchesNothing) {
    Field f;
    ASSERT_FIELD(f);
    eng::GameObject* bumper = f.place("Bumper", 3, 0);
    f.frames(1);
    runThrough(f, 5);
    ASSERT_EQ(f.spriteOf(bumper), f.sprite("Textures/Objects/BumperSpent"));
    for (int i = 0; i < 90 && (f.controller->isJumping || f.rb->velocity().y != 0); ++i) f.frames(1);
    ASSERT_FALSE(f.controller->isJumping) << "the launch never landed";
    f.holdAt(1.5f, 0.5f);
    f.frames(1);
    EXPECT_LT(runThrough(f, 5), 1e-3f);
    EXPECT_FALSE(f.controller->isJumping);
}

// The bumper takes its character by name before its first frame, whatever the editor set.
TEST(S_Bumper, FindsTheCharacterByName) {
    Field f;
    ASSERT_FIELD(f);
    eng::GameObject* bumper = f.place("Bumper", 3, 0);
    auto* b = bumper->getComponent<S_Bumper>();
    b->Player_ref = bumper->ref();
    f.frames(1);
    EXPECT_EQ(b->Player_ref.get(), f.player);
}

} // namespace

namespace {

TEST(S_Bumper, AColliderWithoutPlayerPawnLeavesItArmed) {
    objtest::Field f;
    ASSERT_FIELD(f);
    eng::GameObject* bumper = f.place("Bumper", 20, 3);
    eng::GameObject* probe = f.t.engine.createObject("Probe");
    probe->setTag("Ground");
    probe->setPosition({20, 5, 0});
    probe->addComponent<eng::Rigidbody2D>();
    probe->addComponent<eng::BoxCollider2D>();
    f.frames(30);  // falls through the bumper onto the course
    EXPECT_LT(probe->position().y, 2);
    EXPECT_EQ(f.spriteOf(bumper), f.sprite("Textures/Objects/Bumper"));
    EXPECT_EQ(f.t.backend.playedSounds().size(), 0u);
}

} // namespace
