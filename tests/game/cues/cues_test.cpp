// What every action sounds like: a table of actions, each played the way a player makes it in
// its mode's scene, and the effects the headless sink heard, in order, with the frame and the
// gain each started at. Through the effects group at -20 dB, so at a gain of 0.1; with the
// sound switch off not a single effect starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/AudioMixer.h"
#include "engine/data/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cues/S_Cues.h"
#include "game/objects/S_Coin.h"
#include "tests/game/player/ModeFixture.h"

namespace {

using modetest::ModeRun;

struct Heard {
    std::string clip;
    uint64_t frame;
    float gain;
};

// The effects started so far (the looping music is not one).
std::vector<Heard> effects(const ModeRun& run) {
    std::vector<Heard> out;
    for (const auto& s : run.t.backend.playedSounds())
        if (!s.loop) out.push_back({s.clip, s.frame, s.volume});
    return out;
}

std::vector<std::string> clips(const std::vector<Heard>& heard) {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.clip);
    return out;
}

// Something placed in front of the character, at a height above the floor's top (y 0).
void place(ModeRun& run, const char* templ, float x, float y = 0) {
    run.t.engine.instantiate(run.t.engine.resources().templateNamed(templ), {x, y, 0});
}

struct Action {
    const char* name;
    Mode mode;
    std::function<void(ModeRun&)> setUp;  // after the first frame
    int down, up;                         // the press, in frames counted after set-up; -1: none
    int frames;                           // frames played after set-up
    std::vector<std::string> heard;       // every effect, in order
    int at = -1;                          // the frame the first is heard in, when known
};

// The character stands on its mode's flat room at x 0.5 (its coins taken away), running right at 10 units a second
// (a third of a unit a frame). A landing is heard after each fall of a quarter second or more.
const Action kActions[] = {
    {"a tap jumps, and the fall lands", Mode::Normal, nullptr, 5, 6, 40, {"Audio/Jump", "Audio/Land"}, 5},
    {"holding on through the fall opens the glider", Mode::Normal, nullptr, 5, 40, 80,
     {"Audio/Jump", "Audio/Glide", "Audio/Land"}, 5},
    {"a fall without a touch lands", Mode::Normal, [](ModeRun& r) { r.player->setPosition({r.x(), 5, 0}); }, -1, -1,
     30, {"Audio/Land"}},
    {"a drop of half a unit is no landing", Mode::Normal, [](ModeRun& r) { r.player->setPosition({r.x(), 1, 0}); }, -1,
     -1, 30, {}},
    {"a step onto more floor is no landing", Mode::Normal, nullptr, -1, -1, 60, {}},
    {"running into teeth dies", Mode::Normal, [](ModeRun& r) { place(r, "Room_Spikes", 4); }, -1, -1, 30,
     {"Audio/Death"}},
    {"a coin", Mode::Normal, [](ModeRun& r) { place(r, "Coin", 3, 0.2f); }, -1, -1, 20, {"Audio/Coin"}},
    {"a bumper launches, and the fall lands", Mode::Normal, [](ModeRun& r) { place(r, "Bumper", 3); }, -1, -1, 60,
     {"Audio/Bumper", "Audio/Land"}},
    {"a tap blows up a barrel within reach, and the blast's fall lands", Mode::Normal,
     [](ModeRun& r) { place(r, "Baril", 4); }, 3, 4, 60, {"Audio/Explosion", "Audio/Land"}, 3},
    {"a portal", Mode::Normal, [](ModeRun& r) { place(r, "Portal_G", 3); }, -1, -1, 20, {"Audio/Portal"}},
    {"a tap on the floor turns gravity over, and the ceiling lands", Mode::Gravity, nullptr, 5, 6, 40,
     {"Audio/Flip", "Audio/Land"}, 5},
    {"holding lights the thrust once; up against the ceiling, and back down on the floor", Mode::Thrust, nullptr, 5, 15,
     60, {"Audio/Thrust", "Audio/Land", "Audio/Land"}, 5},
    {"a tap switches the cubes, once for all of them", Mode::Flip, nullptr, 5, 6, 30, {"Audio/Toggle"}, 5},
    {"a release turns the snake", Mode::Snake, nullptr, 5, 8, 12, {"Audio/Turn"}, 8},
};

std::vector<Heard> play(const Action& a, bool soundOn) {
    ModeRun run(a.mode);
    EXPECT_EQ(run.loaded, "");
    if (!soundOn) run.t.engine.resources().mixer("Master").setFloat("SFXVol", -100);
    // The flat rooms' coins are taken away: each action is heard alone.
    for (eng::GameObject* o : run.t.engine.allObjects())
        if (o->getComponent<S_Coin>()) run.t.engine.destroy(o);
    run.frames(1);
    if (a.setUp) a.setUp(run);
    const uint64_t first = run.t.engine.framesDone();
    for (int f = 0; f < a.frames; ++f) {
        if (f == a.down) run.finger(true);
        if (f == a.up) run.finger(false);
        run.frames(1);
    }
    std::vector<Heard> heard = effects(run);
    for (Heard& h : heard) h.frame -= first;
    return heard;
}

TEST(Cues, EachActionIsHeardOnceAsItsOwnClip) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        const std::vector<Heard> heard = play(a, true);
        EXPECT_EQ(clips(heard), a.heard);
        for (const Heard& h : heard) EXPECT_NEAR(h.gain, 0.1f, 1e-4f) << h.clip << ": the effects group, -20 dB";
        // A touch is answered in the frame it is made.
        if (a.at >= 0 && !heard.empty()) EXPECT_EQ(heard[0].frame, uint64_t(a.at)) << heard[0].clip;
    }
}

TEST(Cues, WithTheSoundSwitchOffNoEffectStarts) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(clips(play(a, false)), std::vector<std::string>{});
    }
}

// And seen: the jump's puff where the character left the ground, a burst that flies and a
// camera that shakes while the death has frozen the run, and a flash on each cube a press
// switched, fading within a fifth of a second.
TEST(Cues, EachActionIsSeenWhereItHappens) {
    {
        SCOPED_TRACE("jump");
        ModeRun run(Mode::Normal);
        run.frames(1);
        run.finger(true);
        const eng::Vec3 from = run.player->position();
        run.frames(1);
        eng::GameObject* puff = run.t.engine.find("FX_Jump");
        ASSERT_NE(puff, nullptr);
        EXPECT_NEAR(puff->position().x, from.x, 0.4f);
        EXPECT_NEAR(puff->position().y, from.y, 0.1f);
        run.frames(1);  // its burst comes out before its first update
        EXPECT_GT(puff->getComponent<eng::ParticleSystem>()->particleCount(), 0);
    }
    {
        SCOPED_TRACE("death");
        ModeRun run(Mode::Normal);
        run.frames(1);
        place(run, "Room_Spikes", 3);
        eng::GameObject* camera = run.t.engine.find("MainCamera");
        float cameraY = camera->position().y;
        for (int f = 0; f < 30 && !run.died(); ++f) {
            cameraY = camera->position().y;
            run.frames(1);
        }
        ASSERT_TRUE(run.died());
        eng::GameObject* burst = run.t.engine.find("FX_Death");
        ASSERT_NE(burst, nullptr);
        auto* sparks = burst->getComponent<eng::ParticleSystem>();
        std::vector<float> heights;
        run.frames(1);
        heights.push_back(camera->position().y);
        eng::Particle before{}, after{};
        ASSERT_EQ(sparks->getParticles(&before, 1), 1);
        for (int f = 0; f < 9; ++f) {
            run.frames(1);
            heights.push_back(camera->position().y);
        }
        ASSERT_EQ(sparks->getParticles(&after, 1), 1);
        EXPECT_NE(after.position.x, before.position.x) << "the sparks fly while the run is frozen";
        EXPECT_NE(heights[0], cameraY) << "the camera shakes";
        EXPECT_EQ(heights.back(), cameraY) << "and comes back to rest where it was";
    }
    {
        SCOPED_TRACE("switch cubes");
        ModeRun run(Mode::Flip);
        run.frames(1);
        std::vector<eng::SpriteRenderer*> flashes;
        for (eng::GameObject* o : run.t.engine.allObjects())
            if (o->name() == "Flash") flashes.push_back(o->getComponent<eng::SpriteRenderer>());
        // Two F_Flat rooms, the one placed and the one after its joint, with a gate of six each.
        ASSERT_EQ(flashes.size(), 12u);
        for (auto* f : flashes) EXPECT_EQ(f->color().a, 0) << "clear at rest";
        run.finger(true);
        run.frames(1);
        for (auto* f : flashes) EXPECT_NEAR(f->color().a, 0.7f, 1e-5f);
        run.frames(3);
        for (auto* f : flashes) EXPECT_GT(f->color().a, 0);
        run.frames(3);
        for (auto* f : flashes) EXPECT_EQ(f->color().a, 0) << "gone after 0.2 s";
    }
}

} // namespace

