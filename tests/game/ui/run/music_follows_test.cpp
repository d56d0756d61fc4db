// The run music follows the game: it holds where it is while the pause menu is open, while the
// window is away and while a video plays, and goes on from that very place when the run does.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "game/ui/run/S_AudioManager.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

struct MusicRun : test::MenuGame {
    MusicRun() {
        S_Instance::totalCoins = 0;
        EXPECT_TRUE(press("PlayButton"));
        t.run(30);
        music = findWithTag()->getComponent<S_AudioManager>();
    }
    eng::GameObject* findWithTag() { return t.engine.findWithTag("Music"); }
    // The voice of the track playing now.
    uint64_t voice() const {
        for (eng::AudioSource* s : {music->_audioSource.get(), music->_audioSource2.get()})
            if (s->voice()) return s->voice();
        return 0;
    }
    double position() const { return t.backend.soundPosition(voice()); }
    bool held() const { return t.backend.soundPaused(voice()); }
    S_AudioManager* music = nullptr;
};

struct Hold {
    const char* name;
    std::function<void(MusicRun&)> begin, end;
};

const Hold kHolds[] = {
    {"the pause menu", [](MusicRun& r) { EXPECT_TRUE(r.press("PauseButton")); },
     [](MusicRun& r) { EXPECT_TRUE(r.press("ResumeButton")); }},
    // Looking away opens the pause menu as well; coming back leaves the run paused until the
    // player resumes it.
    {"the window losing focus",
     [](MusicRun& r) {
         r.t.backend.setFocused(false);
         r.t.run(1);
     },
     [](MusicRun& r) {
         r.t.backend.setFocused(true);
         r.t.run(5);
         EXPECT_TRUE(r.held()) << "back, but still paused";
         EXPECT_TRUE(r.press("ResumeButton"));
     }},
};

TEST(MusicFollows, HeldByThePauseMenuAndFocusLossAndGoesOnFromTheSamePlace) {
    for (const Hold& h : kHolds) {
        SCOPED_TRACE(h.name);
        MusicRun r;
        ASSERT_NE(r.voice(), 0u);
        ASSERT_FALSE(r.held());
        h.begin(r);
        const double at = r.position();
        EXPECT_GT(at, 0.9);
        EXPECT_TRUE(r.held());
        r.t.run(60);
        EXPECT_TRUE(r.held());
        EXPECT_NEAR(r.position(), at, 1e-9) << "not a sample on while held";
        h.end(r);
        r.t.run(1);  // the hold went with the frame that closed the pause menu
        EXPECT_FALSE(r.held());
        EXPECT_NEAR(r.position(), at, 1e-9);
        r.t.run(30);
        EXPECT_NEAR(r.position(), at + 1.0, 1e-6) << "a second on from where it stopped";
    }
}

// A video bought after a death holds the music from the frame it shows until the revive.
TEST(MusicFollows, HeldWhileAVideoPlaysAndGoesOnAfterTheRevive) {
    MusicRun r;
    for (int f = 0; f < 400 && S_Instance::PlayerSpeed != 0; ++f) r.t.run(1);
    ASSERT_EQ(S_Instance::PlayerSpeed, 0) << "the run reached its first obstacle";
    EXPECT_FALSE(r.held()) << "a death alone does not hold the music";
    r.t.run(20);  // the revive screen readies the video service
    ASSERT_TRUE(r.press("AdButton"));
    double at = -1;
    for (int f = 0; f < 300 && !r.find("UI_RewardedVideo"); ++f) r.t.run(1);
    ASSERT_NE(r.find("UI_RewardedVideo"), nullptr);
    r.t.run(1);
    EXPECT_TRUE(r.held());
    at = r.position();
    for (int f = 0; f < 400 && r.find("UI_RewardedVideo"); ++f) {
        EXPECT_NEAR(r.position(), at, 1e-9);
        r.t.run(1);
    }
    ASSERT_EQ(r.find("UI_RewardedVideo"), nullptr) << "the video ended";
    r.t.run(2);
    EXPECT_FALSE(r.held());
    EXPECT_EQ(S_Instance::adWatched, true);
    EXPECT_GT(r.position(), at);
    EXPECT_LT(r.position(), at + 0.2);
}

} // namespace
