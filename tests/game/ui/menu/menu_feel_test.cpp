// How the menus feel: every press clicks through the effects group (so the sound switch
// mutes it), and a new screen grows into place over a quarter second.
#include <gtest/gtest.h>

#include "game/ui/menu/S_ScreenIntro.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using test::MenuGame;

int clicks(const MenuGame& g) {
    int n = 0;
    for (const auto& s : g.t.backend.playedSounds()) n += s.clip == "Audio/Click";
    return n;
}

// The volume the latest click is heard at, after the frame's audio update.
float lastClickVolume(const MenuGame& g) {
    const auto& played = g.t.backend.playedSounds();
    for (size_t i = played.size(); i-- > 0;)
        if (played[i].clip == "Audio/Click") return g.t.backend.soundVolume(i + 1);
    return -1;
}

TEST(MenuFeel, EveryPressClicksAndTheSoundSwitchMutesIt) {
    MenuGame g;
    ASSERT_TRUE(g.press("MoreButton"));
    EXPECT_EQ(clicks(g), 1);
    EXPECT_TRUE(g.t.backend.soundPlaying(1)) << "the click outlives the screen it was pressed on";
    EXPECT_NEAR(lastClickVolume(g), 0.1f, 1e-4) << "-20 dB, the effects level";
    ASSERT_TRUE(g.press("OptionsButton"));
    ASSERT_TRUE(g.press("SoundsButton"));  // off: this very press is already silent
    EXPECT_EQ(clicks(g), 3);
    EXPECT_EQ(lastClickVolume(g), 0);
    ASSERT_TRUE(g.press("MusicButton"));
    EXPECT_EQ(clicks(g), 4);
    EXPECT_EQ(lastClickVolume(g), 0);
    ASSERT_TRUE(g.press("SoundsButton"));  // on again
    EXPECT_EQ(clicks(g), 5);
    EXPECT_NEAR(lastClickVolume(g), 0.1f, 1e-4);
}

TEST(MenuFeel, ANewScreenGrowsIntoPlaceInAQuarterSecond) {
    MenuGame g;
    g.t.engine.ui().click("MoreButton");
    g.t.run(1);  // the More screen's set-up has run
    eng::GameObject* title = g.object("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->localScale().x, 1.0f);
    EXPECT_GE(title->localScale().x, S_ScreenIntro::kStartScale);
    float previous = title->localScale().x;
    for (int i = 0; i < 7; ++i) {
        g.t.run(1);
        EXPECT_GT(title->localScale().x, previous) << "frame " << i;
        previous = title->localScale().x;
    }
    g.t.run(1);  // 8 frames of 1/30 s: past a quarter second
    EXPECT_EQ(title->localScale().x, 1.0f);
    EXPECT_EQ(title->localScale().y, 1.0f);
    g.t.run(5);
    EXPECT_EQ(title->localScale().x, 1.0f);
}

} // namespace
