// The rewarded-coins half of the shop screen: the reward rule for each way a video ends, the
// balance label following it, and the back button.
#include <gtest/gtest.h>

#include "game/ui/run/S_UI_Shop.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using test::MenuGame;
using Done = AdShowCompletionState;

struct CoinShop {
    MenuGame g{{}, {"MoreButton", "ShopButton"}};
    S_UI_Shop* shop = g.component<S_UI_Shop>();
};

TEST(S_UI_Shop, OnlyACompletedVideoPaysAndSavesAtOnce) {
    const struct { std::vector<Done> shows; int coins; bool saved; } cases[] = {
        {{Done::Completed}, 150, true},
        {{Done::Skipped}, 0, false},
        {{Done::Unknown}, 0, false},
        {{Done::Completed, Done::Completed}, 300, true},
        {{Done::Skipped, Done::Completed, Done::Unknown}, 150, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        CoinShop s;
        ASSERT_NE(s.shop, nullptr);
        for (Done d : c.shows) s.shop->OnShowCompleted(d);
        EXPECT_EQ(S_Instance::totalCoins, c.coins);
        EXPECT_EQ(s.g.saved(), c.saved);
        if (c.saved) {
            S_Instance::Reset();
            S_Instance::Load();
            EXPECT_EQ(S_Instance::totalCoins, c.coins) << "the file holds the reward";
        }
        s.g.t.run(1);
        EXPECT_EQ(s.g.text("Balance/Count"), std::to_string(c.coins));
    }
}

// The video button goes through the shared protocol: the screen initialised the ad service
// when it opened, so a press after that loads and shows the video, unless the screen's root
// is gone.
TEST(S_UI_Shop, TheVideoButtonShowsAVideoOnlyWhileTheScreenExists) {
    for (bool rootGone : {false, true}) {
        SCOPED_TRACE(rootGone ? "root gone" : "screen open");
        CoinShop s;
        ASSERT_NE(s.shop, nullptr);
        s.g.t.run(20);
        if (rootGone) s.shop->UI_ref = nullptr;
        ASSERT_TRUE(s.g.press("VideoButton"));
        s.g.t.run(20);
        EXPECT_EQ(s.g.t.engine.log().count("OnPlacementLoaded"), rootGone ? 0 : 1);
        EXPECT_EQ(s.g.t.engine.find("UI_RewardedVideo") != nullptr, !rootGone);
    }
}

TEST(S_UI_Shop, TheBackButtonShowsAFreshMoreScreen) {
    CoinShop s;
    ASSERT_TRUE(s.g.press("BackButton"));
    EXPECT_EQ(s.g.screen(), "UI_More");
    EXPECT_EQ(s.g.screenCount(), 1);
    EXPECT_EQ(s.g.component<S_UI_Shop>(), nullptr);
}

} // namespace
