// The music player and tap counter: one per process from the boot scene, its two tracks, and
// touches counted once per press in every scene.
#include <gtest/gtest.h>

#include <vector>

#include <climits>

#include "engine/audio/AudioSource.h"
#include "game/Boot.h"
#include "game/ui/run/S_AudioManager.h"
#include "tests/game/ui/run/RunTestSupport.h"

namespace {

// Boots the game into a chosen first scene and drives it frame by frame on a headless backend, to
// check the one music player and tap counter. Booted keeps the text bootGame returned and runs one
// frame before a test looks at anything. From there the tests load scenes, click buttons or hold a
// finger or mouse, run frames, and read the player's two sources and the static
// S_Instance::numTaps. That counter is not part of the engine under test, so each test that reads
// it sets it first.
struct Booted : test::Run {
    explicit Booted(const std::string& first = "Menu") : test::Run("") {
        booted = bootGame(t.engine, first);
        frames(1);
    }
    // Looks the player up by tag on each call, so a caller gets null rather than a stale pointer
    // when it is missing.
    S_AudioManager* music() {
        eng::GameObject* o = t.engine.findWithTag("Music");
        return o ? o->getComponent<S_AudioManager>() : nullptr;
    }
    std::string booted;
};

TEST(S_AudioManager, TheBootSceneMakesOneMusicPlayerThatOutlivesEveryScene) {
    Booted run;
    ASSERT_EQ(run.booted, "");
    EXPECT_EQ(run.scene(), "Menu");
    ASSERT_TRUE(run.music());
    // Leaves Scene_N and enters it again, so a player that died with its scene or was made anew on
    // each load would change the count.
    for (const char* scene : {"Scene_N", "Menu", "Scene_N"}) {
        run.t.engine.scenes().load(scene);
        run.frames(2);
        EXPECT_EQ(run.scene(), scene);
        EXPECT_EQ(run.count("AudioManager"), 1);
    }
    run.t.engine.scenes().reload();
    run.frames(1);
    EXPECT_EQ(run.count("AudioManager"), 1);
}

TEST(S_AudioManager, BootingTwiceStillLeavesOnePlayer) {
    Booted run;
    ASSERT_EQ(bootGame(run.t.engine, "Menu"), "");
    // No frame has run since the second boot, so this press lands while the duplicate is being
    // dealt with and must still count once, not twice or never.
    S_Instance::numTaps = 0;
    run.t.backend.setFinger(true);
    run.frames(1);
    EXPECT_EQ(S_Instance::numTaps, 1);
    // The finger has to be up for a frame, or the hold further down would continue this press and
    // add nothing.
    run.t.backend.setFinger(false);
    run.frames(1);
    EXPECT_EQ(run.count("AudioManager"), 1);
    EXPECT_EQ(run.t.engine.log().count("a second music player was created; it is removed and the first plays on"), 1);
    S_Instance::numTaps = 0;
    run.t.backend.setFinger(true);
    run.frames(3);
    EXPECT_EQ(S_Instance::numTaps, 1);
}

TEST(S_AudioManager, ABadFirstSceneIsNamed) {
    // The constructor does not stop on a failed boot, so the test also shows that a frame can run
    // after one.
    Booted run("Scene_Nowhere");
    EXPECT_NE(run.booted.find("\"Scene_Nowhere\""), std::string::npos) << run.booted;
}

struct TapCase {
    const char* name;
    // Per frame: 'f' finger down, 'm' mouse held, 'b' both, '.' nothing.
    const char* frames;
    // Counts the frames with some input that follow a frame with none: "mmm..m." rises at its
    // first and sixth frames, giving 2.
    int taps;
};

const TapCase kTaps[] = {
    {"a long hold", "ffffffffffffffffffff", 1},
    {"two presses with a frame between", "fff.fff", 2},
    {"a second finger while the first is down", "ffbbbff", 1},
    {"the mouse counts like a finger", "mmm..m.", 2},
    {"finger then mouse without a gap", "fffmmm", 1},
    {"nothing", "......", 0},
    {"one frame presses", "f.f.f.f.", 4},
};

TEST(S_AudioManager, EachNewPressCountsOnce) {
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.name);
        // A new run for each case, because several strings end with the finger or mouse still down
        // and would swallow the next case's first press.
        Booted run;
        S_Instance::numTaps = 10;
        for (const char* f = c.frames; *f; ++f) {
            // Both inputs are written on every frame, so a '.' releases whatever the character
            // before it held.
            run.t.backend.setFinger(*f == 'f' || *f == 'b');
            run.t.backend.setMouse(*f == 'm' || *f == 'b');
            run.frames(1);
        }
        EXPECT_EQ(S_Instance::numTaps, 10 + c.taps);
    }
}

TEST(S_AudioManager, TapsAreCountedInARunAndStopAtTheLimit) {
    Booted run("Scene_N");
    // The first press reaches INT_MAX and the other two must leave it there; a plain increment
    // would overflow a signed int, which is undefined.
    S_Instance::numTaps = INT_MAX - 1;
    for (int i = 0; i < 3; ++i) {
        run.t.backend.setFinger(true);
        run.frames(1);
        run.t.backend.setFinger(false);
        run.frames(1);
    }
    EXPECT_EQ(S_Instance::numTaps, INT_MAX);
}

TEST(S_AudioManager, PlayStartsOneTrackAndEachIsChosenAboutHalfTheTime) {
    Booted run;
    S_AudioManager* music = run.music();
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->_audioSource->isPlaying());
    EXPECT_FALSE(music->_audioSource2->isPlaying());
    int first = 0;
    constexpr int kPlays = 400;
    for (int i = 0; i < kPlays; ++i) {
        music->PlayMusic();
        const bool one = music->_audioSource->isPlaying(), two = music->_audioSource2->isPlaying();
        // Exactly one source may play, even though the last round's track was still running when
        // PlayMusic was called again.
        ASSERT_NE(one, two);
        first += one;
    }
    // The share must lie between 160 and 240 of 400. A fair pick averages 200 with a standard
    // deviation of 10, so chance alone very rarely fails this.
    EXPECT_GT(first, kPlays * 2 / 5);
    EXPECT_LT(first, kPlays * 3 / 5);
    music->StopMusic();
    EXPECT_FALSE(music->_audioSource->isPlaying());
    EXPECT_FALSE(music->_audioSource2->isPlaying());
}

TEST(S_AudioManager, TheMenuStopsTheMusicAndPlayStartsAFreshTrack) {
    Booted run;
    // The pointer is kept across the scene changes below, which works only because the player
    // outlives them.
    S_AudioManager* music = run.music();
    ASSERT_TRUE(run.click("PlayButton"));
    run.frames(1);
    EXPECT_EQ(run.scene(), "Scene_N");
    EXPECT_NE(music->_audioSource->isPlaying(), music->_audioSource2->isPlaying());
    // The menu's buttons also click; only the music tracks count here.
    auto tracks = [&] {
        std::vector<eng::HeadlessBackend::PlayedSound> out;
        for (const auto& s : run.t.backend.playedSounds())
            if (s.clip != "Audio/Click") out.push_back(s);
        return out;
    };
    const size_t played = tracks().size();
    ASSERT_GT(played, 0u);
    EXPECT_TRUE(tracks().back().loop);

    run.t.engine.scenes().load("Menu");
    run.frames(2);
    EXPECT_FALSE(music->_audioSource->isPlaying());
    EXPECT_FALSE(music->_audioSource2->isPlaying());
    ASSERT_TRUE(run.click("PlayButton"));
    // No frame runs after the click, so the new track must have started by the time the click
    // returns.
    EXPECT_EQ(tracks().size(), played + 1);
}

TEST(S_AudioManager, TheMusicFollowsTheMixersMusicVolume) {
    Booted run;
    S_AudioManager* music = run.music();
    // Menu is loaded again after each change of the flag, so the test covers the setting as a
    // scene load applies it, not an immediate switch.
    S_Instance::musicOff = true;
    run.t.engine.scenes().load("Menu");
    run.frames(2);
    music->PlayMusic();
    eng::AudioSource* playing = music->_audioSource->isPlaying() ? music->_audioSource.get() : music->_audioSource2.get();
    run.frames(1);
    EXPECT_EQ(playing->effectiveVolume(), 0.0f);
    S_Instance::musicOff = false;
    run.t.engine.scenes().load("Menu");
    run.frames(2);
    music->PlayMusic();
    // Asked again because the second PlayMusic may have picked the other source, leaving the old
    // pointer on a silent one.
    playing = music->_audioSource->isPlaying() ? music->_audioSource.get() : music->_audioSource2.get();
    run.frames(1);
    EXPECT_EQ(playing->effectiveVolume(), 1.0f);
}

} // namespace
