// How the menus feel: every press clicks through the effects group (so the sound switch
// mutes it), and a new screen grows into place over a quarter second.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/Layout.h"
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
    ASSERT_TRUE(g.press("SoundsButton"));  // off: this very press is already silent, no voice at all
    EXPECT_EQ(clicks(g), 2);
    ASSERT_TRUE(g.press("MusicButton"));
    EXPECT_EQ(clicks(g), 2);
    ASSERT_TRUE(g.press("SoundsButton"));  // on again
    EXPECT_EQ(clicks(g), 3);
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

namespace {

// A reward is seen: the gift board's balance shows the new total at once and its coin swells
// and settles; spending in the shop shows the new total without a pulse.
TEST(MenuFeel, TheBalanceFollowsTheCoinsAndItsCoinPulsesOnAReward) {
    test::MenuGame g([] { S_Instance::bestScore = 1000; }, {"MoreButton", "GiftButton"});
    g.t.run(10);
    EXPECT_EQ(g.text("Balance/Count"), "0");
    eng::GameObject* coin = g.object("Balance/CoinIcon");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->localScale().x, 1.0f);
    ASSERT_TRUE(g.press("Gift1Button"));
    EXPECT_EQ(g.text("Balance/Count"), "50");
    EXPECT_GT(coin->localScale().x, 1.2f);
    g.t.run(11);  // a third of a second at 1/30 s a frame
    EXPECT_EQ(coin->localScale().x, 1.0f);

    test::MenuGame shop([] { S_Instance::totalCoins = 700; }, {"MoreButton", "ShopButton"});
    shop.t.run(10);
    ASSERT_TRUE(shop.press("BuyButton"));
    ASSERT_TRUE(shop.press("ContinueButton"));
    EXPECT_EQ(shop.text("Balance/Count"), "200");
    EXPECT_EQ(shop.object("Balance/CoinIcon")->localScale().x, 1.0f);
}

// Every button of every menu screen is a thumb-sized target inside the safe area, at least
// 16 px clear of every other button, and its picture is a sprite (never a bare colour box).
TEST(MenuFeel, EveryButtonIsAThumbSizedTargetClearOfTheOthers) {
    const std::initializer_list<const char*> paths[] = {
        {}, {"MoreButton"}, {"MoreButton", "OptionsButton"}, {"MoreButton", "ShopButton"},
        {"MoreButton", "GiftButton"}, {"MoreButton", "StatsButton"}, {"MoreButton", "ShopButton", "BuyButton"},
    };
    for (const auto& path : paths) {
        test::MenuGame g([] { S_Instance::totalCoins = 500; }, path);
        g.t.run(10);  // past the entrance, at full size
        SCOPED_TRACE(g.screen());
        std::vector<std::pair<std::string, eng::ScreenRect>> buttons;
        for (eng::GameObject* o : g.t.engine.allObjects())
            if (o->getComponent<eng::Button>()) {
                buttons.push_back({o->name(), eng::screenRect(*o)});
                const eng::Image* image = o->getComponent<eng::Image>();
                EXPECT_TRUE(image && image->sprite()) << o->name() << " has no picture";
            }
        ASSERT_GE(buttons.size(), 1u);
        for (const auto& [name, r] : buttons) {
            EXPECT_GE(r.width, 64) << name;
            EXPECT_GE(r.height, 64) << name;
            EXPECT_GE(r.x, 24) << name;
            EXPECT_GE(r.y, 24) << name;
            EXPECT_LE(r.x + r.width, 1280 - 24) << name;
            EXPECT_LE(r.y + r.height, 720 - 24) << name;
        }
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const eng::ScreenRect &a = buttons[i].second, &b = buttons[j].second;
                const float gapX = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
                const float gapY = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
                EXPECT_GE(std::max(gapX, gapY), 16) << buttons[i].first << " and " << buttons[j].first;
            }
    }
}

} // namespace
