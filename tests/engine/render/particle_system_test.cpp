/*
 * Steps particle systems frame by frame and checks both the particles they hold and what is drawn
 * of them. A test adds a system, adjusts its settings, advances the engine with t.run() and reads
 * the result through getParticles or the draw list that build() refills. Drawing does not advance
 * time, so a test can move an object or replace particles and see the effect with no ageing in
 * between. Where two runs must match, each system gets an engine of its own, because systems in
 * one engine would share its random sequence.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/render/RenderFixture.h"

namespace eng {
namespace {

using rendertest::kCameraAt;
using rendertest::kPixelsPerUnit;

class ParticleSystemTest : public rendertest::RenderTest {
protected:
    // The object sits at the camera's centre, so its particles start in view. Tests change the
    // settings before the first t.run(), in time for the opening burst to use them. At 40 a
    // second, a frame of a sixteenth brings 2.5 particles.
    ParticleSystem* addSystem(const char* name = "Sparks") {
        GameObject* o = engine().createObject(name);
        o->setPosition({kCameraAt.x, kCameraAt.y, 0});
        auto* ps = o->addComponent<ParticleSystem>();
        ParticleSystem::Settings& s = ps->settings();
        s.looping = true;
        s.emissionRate = 40;
        s.startLifetime = 2;
        s.startSpeed = 1;
        s.gravityModifier = 1;
        return ps;
    }
    static std::vector<Particle> particles(const ParticleSystem& ps) {
        std::vector<Particle> out(ps.particleCount());
        out.resize(ps.getParticles(out.data(), static_cast<int>(out.size())));
        return out;
    }
    // Compares exactly, without a tolerance: callers use it on lists that must be untouched, or on
    // two runs that must have taken the same steps.
    static bool same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i].position == b[i].position && a[i].velocity == b[i].velocity &&
                  a[i].remainingLifetime == b[i].remainingLifetime && a[i].size == b[i].size &&
                  a[i].color == b[i].color))
                return false;
        return true;
    }
};

TEST_F(ParticleSystemTest, FreezesWhileTheTimeScaleIsZero) {
    ParticleSystem* ps = addSystem();
    t.run(10);
    std::vector<Particle> before = particles(*ps);
    ASSERT_GT(before.size(), 0u);

    engine().time().setTimeScale(0);
    t.run(20);
    EXPECT_TRUE(same(particles(*ps), before)) << "nothing is born, moves, ages or dies at time scale 0";
    EXPECT_TRUE(ps->isPlaying());

    engine().time().setTimeScale(1);
    t.run(1);
    // One frame with time running has to change the list, which shows that the match above came
    // from the zero time scale.
    EXPECT_FALSE(same(particles(*ps), before));
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* ps = addSystem();
    ps->settings().maxParticles = 5;
    ps->settings().burstCount = 50;
    t.run(1);
    EXPECT_EQ(ps->particleCount(), 5);
    t.run(10);
    ps->emit(10);
    EXPECT_EQ(ps->particleCount(), 5);
    std::vector<Particle> many(20);
    ASSERT_EQ(ps->getParticles(many.data(), 20), 5);
    // Fills the other 15 places with copies of a live particle, so that the cap, and not dead
    // entries, is what brings the 20 down to five.
    std::fill(many.begin() + 5, many.end(), many[0]);
    ps->setParticles(many.data(), 20);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, SetParticlesReplacesThemAndAMovedOneIsDrawnWhereItWasPut) {
    ParticleSystem* ps = addSystem();
    ps->settings().gravityModifier = 0;
    t.run(4);
    std::vector<Particle> got = particles(*ps);
    ASSERT_GE(got.size(), 3u);
    ps->setParticles(got.data(), static_cast<int>(got.size()));
    EXPECT_TRUE(same(particles(*ps), got)) << "get then set changes nothing";

    // Keep two, move the first to one unit right of and above the camera's centre.
    got.resize(2);
    got[0].position = {kCameraAt.x + 1, kCameraAt.y + 1, 0};
    got[0].velocity = {0, 0, 0};
    ps->setParticles(got.data(), 2);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(particles(*ps)[0].position, got[0].position);

    const DrawList& l = build();
    ASSERT_EQ(l.items.size(), 2u);
    // World y points up and screen y down, so one unit up is subtracted from the middle row, 360.
    EXPECT_EQ(l.items[0].center, (Vec2{640 + kPixelsPerUnit, 360 - kPixelsPerUnit}));
    EXPECT_EQ(l.items[0].size, (Vec2{0.1f * kPixelsPerUnit, 0.1f * kPixelsPerUnit}));

    // Particles put there live on from there.
    ps->stop();
    got[0].velocity = {2, 0, 0};
    ps->setParticles(got.data(), 1);
    t.run(1);
    // Without gravity the speed holds, so one frame of a sixteenth at 2 units a second adds 0.125.
    // The system is stopped, yet the particle it was given still moves.
    EXPECT_EQ(particles(*ps)[0].position.x, kCameraAt.x + 1 + 2 * rendertest::kFrame);
}

// A cycle is 16 frames and a life 8, so the last particles are gone by about frame 24. At frame 20
// emission is over but some still live, and the system counts as playing; at 28 it has stopped.
struct LifeCase {
    const char* name;
    bool looping;
    int frames;
    bool playing;
    bool anyAlive;
};

// One-second cycles of particles that live half a second, at sixteen frames a second.
const LifeCase kLives[] = {
    {"mid-cycle", false, 8, true, true},
    {"cycle over, last particles alive", false, 20, true, true},
    {"cycle over, all gone", false, 28, false, false},
    {"looping never stops", true, 80, true, true},
};

TEST_F(ParticleSystemTest, AFinishedSystemThatDoesNotLoopStopsWhenItsLastParticleDies) {
    for (const LifeCase& c : kLives) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = addSystem(c.name);
        ps->settings().looping = c.looping;
        ps->settings().duration = 1;
        ps->settings().startLifetime = 0.5f;
        t.run(c.frames);
        EXPECT_EQ(ps->isPlaying(), c.playing);
        EXPECT_EQ(ps->particleCount() > 0, c.anyAlive);
        ps->gameObject().setActive(false);
    }
}

TEST_F(ParticleSystemTest, ColourTurnsTowardsTheEndColourOverLife) {
    ParticleSystem* ps = addSystem();
    ps->settings().emissionRate = 0;
    ps->settings().startColor = {1, 0.5f, 0, 1};
    ps->settings().endColor = Color{1, 0.5f, 0, 0};
    Particle p;
    p.position = {kCameraAt.x, kCameraAt.y, 0};
    p.startLifetime = 2;
    p.remainingLifetime = 0.5f;  // three quarters through its life
    p.size = 0.25f;
    p.color = ps->settings().startColor;
    ps->setParticles(&p, 1);
    ASSERT_EQ(build().items.size(), 1u);
    // The part of life used is 1 - 0.5 / 2 = 0.75, which takes alpha from 1 to 0.25. No frame is
    // run before build(), as that would age the particle.
    EXPECT_EQ(list.items[0].color, (Color{1, 0.5f, 0, 0.25f}));
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectAndWorldOnesStay) {
    for (auto space : {ParticleSystem::Space::World, ParticleSystem::Space::Local}) {
        bool local = space == ParticleSystem::Space::Local;
        SCOPED_TRACE(local ? "Local" : "World");
        ParticleSystem* ps = addSystem();
        ps->settings().simulationSpace = space;
        ps->settings().startSpeed = 0;
        ps->settings().gravityModifier = 0;
        ps->settings().emissionRate = 0;
        ps->settings().burstCount = 1;
        t.run(1);
        ASSERT_EQ(build().items.size(), 1u);
        Vec2 before = list.items[0].center;
        // No frame is run between the move and the next build(), so a local particle has to take
        // the object's position at drawing time. With no speed or gravity, nothing else could
        // shift it.
        ps->gameObject().setPosition({kCameraAt.x + 1, kCameraAt.y, 0});
        ASSERT_EQ(build().items.size(), 1u);
        EXPECT_EQ(list.items[0].center.x, before.x + (local ? kPixelsPerUnit : 0));
        // Takes this system out of the draw list, or the next round would find two items instead
        // of one.
        ps->gameObject().setActive(false);
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    test::TestEngine other{test::fixtureData(), rendertest::kFrame, 7};
    ParticleSystem* mine = addSystem();
    GameObject* o = other.engine.createObject("Sparks");
    o->setPosition({kCameraAt.x, kCameraAt.y, 0});
    auto* theirs = o->addComponent<ParticleSystem>();
    // Equal settings, seed, frame length and number of frames are all needed for the two lists to
    // match exactly.
    theirs->settings() = mine->settings();
    t.run(12);
    other.run(12);
    ASSERT_GT(mine->particleCount(), 10);
    EXPECT_TRUE(same(particles(*mine), particles(*theirs)));
}

// A trail behind a character: nothing comes out while its object stands still (bursts
// included), what a still frame owed is not saved up, an object that moves every frame emits
// exactly what it would without the setting, and the random draws are the same either way.
TEST_F(ParticleSystemTest, OneThatEmitsOnlyWhenMovingLeavesNothingBehindAStillObject) {
    ParticleSystem* ps = addSystem();
    ParticleSystem::Settings& s = ps->settings();
    s.onlyWhenMoving = true;
    s.gravityModifier = 0;
    s.emissionRate = 32;   // two particles in a sixteenth of a second
    s.startLifetime = 0.5;  // eight frames
    s.duration = 0.25;      // a new cycle, with its burst, every fourth frame
    s.burstCount = 3;
    t.run(1);
    EXPECT_EQ(ps->particleCount(), 5) << "the burst of play() and the first frame's two";

    // This reaches frame 9. The first five particles live 8 frames and are gone, and the cycles
    // ending at frames 4 and 8 gave no burst because the object stood still.
    t.run(8);
    EXPECT_EQ(ps->particleCount(), 0) << "no burst at the cycle's end of frame 4, nothing from the rate";
    EXPECT_TRUE(build().items.empty());
    EXPECT_TRUE(ps->isPlaying());

    GameObject& o = ps->gameObject();
    o.setPosition(o.position() + Vec3{0.1f, 0, 0});
    t.run(1);
    EXPECT_EQ(ps->particleCount(), 2) << "one frame's worth, not the sixteen still frames owed";
    for (int i = 0; i < 2; ++i) {
        o.setPosition(o.position() + Vec3{0.1f, 0, 0});
        t.run(1);
    }
    EXPECT_EQ(ps->particleCount(), 2 + 2 + 2 + 3) << "frame 12 ends a cycle while moving: its burst comes";

    // The same system with and without the setting, each in an engine of its own.
    auto systemIn = [&](test::TestEngine& e, bool onlyWhenMoving) {
        GameObject* o = e.engine.createObject("Sparks");
        o->setPosition({kCameraAt.x, kCameraAt.y, 0});
        auto* made = o->addComponent<ParticleSystem>();
        made->settings() = s;
        // Comes after the copy, which brings along the value true from s.
        made->settings().onlyWhenMoving = onlyWhenMoving;
        return made;
    };
    test::TestEngine other{test::fixtureData(), rendertest::kFrame, 7};
    test::TestEngine again{test::fixtureData(), rendertest::kFrame, 7};
    ParticleSystem* always = systemIn(other, false);
    ParticleSystem* moving = systemIn(again, true);
    for (int i = 0; i < 12; ++i) {
        for (ParticleSystem* each : {always, moving})
            each->gameObject().setPosition(each->gameObject().position() + Vec3{0, 0.05f, 0});
        other.run(1);
        again.run(1);
    }
    ASSERT_GT(moving->particleCount(), 10);
    EXPECT_TRUE(same(particles(*moving), particles(*always)));

    // Standing still, it leaves the game's random sequence where a trail that shows leaves it.
    other.run(12);
    again.run(12);
    EXPECT_EQ(moving->particleCount(), 0);
    EXPECT_GT(always->particleCount(), 10);
    // The next numbers agree only if both engines have used up equally many, so the still system
    // must go on drawing for particles it does not emit. The wide range makes a chance match
    // unlikely.
    EXPECT_EQ(again.engine.random().range(0, 1 << 30), other.engine.random().range(0, 1 << 30));
}

} // namespace
} // namespace eng
