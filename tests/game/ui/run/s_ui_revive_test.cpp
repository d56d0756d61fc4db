// The revive offer on Scene_N: which screen a death opens, the price label, the pay button,
// the reward rule, the end of a run and its arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Layout.h"
#include "game/services/ScoreStore.h"
#include "game/state/SaveSystem.h"
#include "game/ui/run/S_UI_Revive.h"
#include "tests/game/ui/run/RunTestSupport.h"

namespace {

// A run on Scene_N that has just died: the revive screen is open and started, and the
// game services have signed in (0.3 s).
struct Dead : test::Run {
    Dead() {
        frames(12);
        die();
        frames(1);
    }
    S_UI_Revive* screen(const std::string& name) {
        eng::GameObject* o = find(name);
        return o ? o->getComponent<S_UI_Revive>() : nullptr;
    }
};

struct ScreenCase {
    const char* name;
    bool promod, adWatched;
    const char* screen;
    bool video;  // carries the video button
};

const ScreenCase kScreens[] = {
    {"the full offer", false, false, "UI_Revive", true},
    {"after a video", false, true, "UI_Revive_NoAd", false},
    {"pro mode", true, false, "UI_Revive_promod", false},
    {"pro mode after a video", true, true, "UI_Revive_promod", false},
};

TEST(S_UI_Revive, EachDeathOpensOneScreenWithThePriceShown) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        test::Run run;
        S_Instance::promod = c.promod;
        S_Instance::adWatched = c.adWatched;
        S_Instance::coinPrice = 200;
        run.frames(5);
        run.die();
        run.frames(1);
        EXPECT_EQ(run.count(c.screen), 1);
        EXPECT_EQ(run.reviveScreens(), 1);
        EXPECT_EQ(run.text("Price"), "200");
        EXPECT_EQ(run.text("Score"), std::to_string(S_Instance::Score));
        EXPECT_EQ(run.count("AdButton"), c.video ? 1 : 0);
        EXPECT_EQ(run.count("PayButton"), 1);
        EXPECT_EQ(run.count("SkipButton"), 1);
        EXPECT_EQ(run.count("UI_HUD"), 0);
        EXPECT_EQ(run.t.engine.time().timeScale(), 0.0f);
    }
}

struct AverageCase {
    int average, runs, score, expected;
};

const AverageCase kAverages[] = {
    {0, 1, 500, 500},        // the first run ever
    {0, 5, 0, 0},            // a run of 0 on an average of 0 leaves it 0...
    {0, 6, 240, 240},        // ...and the next score replaces it outright
    {7, 2, 0, 3},            // truncated
    {100, 4, 51, 87},
    {-9, 2, 0, -4},          // toward zero
    {5, 0, 9, 0},            // a count only a damaged save holds
    {5, -3, 9, 0},
    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // 64-bit products, 32-bit result
    {INT_MAX, 2, 0, INT_MAX / 2},
    {INT_MAX, INT_MAX, 0, INT_MAX - 1},
    {INT_MIN + 1, 3, INT_MIN, INT_MIN + 1},
};

TEST(S_UI_Revive, TheRunningAverage) {
    for (const AverageCase& c : kAverages)
        EXPECT_EQ(S_UI_Revive::RunningAverage(c.average, c.runs, c.score), c.expected)
            << c.average << " over " << c.runs << ", then " << c.score;
}

struct BestCase {
    const char* name;
    bool promod;
    int score, best, bestPro;
    int expectedBest, expectedBestPro;
};

const BestCase kBest[] = {
    {"equal changes nothing", false, 500, 500, 0, 500, 0},
    {"beaten by one", false, 501, 500, 7, 501, 7},
    {"pro mode keeps to its own best", true, 1200, 5000, 1000, 5000, 1200},
    {"pro mode not beaten", true, 900, 100, 1000, 100, 1000},
};

TEST(S_UI_Revive, SkipEndsTheRunSavesAndGoesToTheMenu) {
    for (const BestCase& c : kBest) {
        SCOPED_TRACE(c.name);
        Dead run;
        S_Instance::promod = c.promod;
        S_Instance::Score = c.score;
        S_Instance::bestScore = c.best;
        S_Instance::bestScorePro = c.bestPro;
        S_Instance::averageScore = 100;
        S_Instance::numParties = 4;
        S_Instance::totalCoins = 77;
        S_Instance::Coins = 5;

        ASSERT_TRUE(run.click("SkipButton"));
        EXPECT_EQ(run.t.engine.time().timeScale(), 1.0f);
        EXPECT_EQ(S_Instance::bestScore, c.expectedBest);
        EXPECT_EQ(S_Instance::bestScorePro, c.expectedBestPro);
        EXPECT_EQ(S_Instance::averageScore, (300 + c.score) / 4);
        EXPECT_EQ(S_Instance::numParties, 4);
        EXPECT_EQ(S_Instance::totalCoins, 77);
        EXPECT_EQ(S_Instance::Coins, 5);
        EXPECT_EQ(S_Instance::Score, c.score);
        // The score reaches the board of the mode the run was in, and that one only.
        run.settledFrames(3);
        const Settings& settings = run.services->settings();
        for (bool pro : {false, true}) {
            ScoreStore store(run.services->localGameServices().databasePath());
            ScoreStore::Board board;
            ASSERT_TRUE(store.read(pro ? settings.leaderboardPro : settings.leaderboardNormal, "", board).ok());
            ASSERT_EQ(board.top.size(), pro == c.promod ? 1u : 0u) << (pro ? "pro board" : "normal board");
            if (pro == c.promod) {
                EXPECT_EQ(board.top[0].score, c.score);
            }
        }

        std::optional<PlayerData> saved = SaveSystem::LoadPlayer();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->bestScore, c.expectedBest);
        EXPECT_EQ(saved->bestScorePro, c.expectedBestPro);
        EXPECT_EQ(saved->averageScore, (300 + c.score) / 4);
        run.frames(1);
        EXPECT_EQ(run.scene(), "Menu");
    }
}

struct PayCase {
    const char* name;
    int totalCoins, coins, price;
    bool revives;
    int expectedTotal, expectedCoins, expectedPrice;
};

const PayCase kPay[] = {
    {"one coin short", 49, 10, 50, false, 49, 10, 50},
    {"the run's coins go to 0", 120, 30, 50, true, 70, 0, 100},
    {"the run's coins cover it", 500, 80, 50, true, 450, 30, 100},
    {"exactly enough", 400, 0, 400, true, 0, 0, 800},
    {"a negative balance from an edited save", -5, 0, 50, false, -5, 0, 50},
    {"a price at the top stays there", INT_MAX, 3, 1610612736, true, INT_MAX - 1610612736, 0, INT_MAX},
};

TEST(S_UI_Revive, ThePayButton) {
    for (const PayCase& c : kPay) {
        SCOPED_TRACE(c.name);
        Dead run;
        S_Instance::totalCoins = c.totalCoins;
        S_Instance::Coins = c.coins;
        S_Instance::coinPrice = c.price;
        const int score = S_Instance::Score;
        run.frames(1);  // the screen sees the balance: its pay button acts only when it can pay

        EXPECT_EQ(run.click("PayButton"), c.revives);
        EXPECT_EQ(S_Instance::totalCoins, c.expectedTotal);
        EXPECT_EQ(S_Instance::Coins, c.expectedCoins);
        EXPECT_EQ(S_Instance::coinPrice, c.expectedPrice);
        EXPECT_EQ(run.t.engine.scenes().pending().has_value(), c.revives);
        run.frames(1);
        EXPECT_EQ(run.reviveScreens(), c.revives ? 0 : 1);
        if (c.revives) {
            // The fresh scene's set-up runs the course again with the run carried over.
            run.frames(1);
            EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
            EXPECT_EQ(run.t.engine.time().timeScale(), S_Instance::StockedTimeScale);
            EXPECT_GE(S_Instance::Score, score);
            EXPECT_LT(run.player()->position().x, 1.0f);
            EXPECT_EQ(run.count("UI_HUD"), 1);
        }
        EXPECT_FALSE(std::filesystem::exists(run.t.dir.path() / "tavrune.qsv"));
    }
}

// Too few coins: the pay button is drawn in grey and its price in another colour, and a tap on
// it does nothing; with enough it looks and acts as a button again.
TEST(S_UI_Revive, APayButtonThatCannotPayLooksDisabledAndDoesNothing) {
    Dead run;
    eng::GameObject* pay = run.find("PayButton");
    ASSERT_NE(pay, nullptr);
    ASSERT_EQ(pay->children().size(), 2u);  // its icon and its price
    auto drawn = [&](const eng::GameObject& o) {
        eng::DrawList list;
        run.t.engine.ui().draw(list);
        const eng::ScreenRect r = eng::screenRect(o);
        for (const eng::DrawItem& item : list.items)
            if (item.kind == eng::DrawItem::Kind::Sprite && item.center == r.center() && item.size.x == r.width)
                return item.color;
        return eng::Color{-1, -1, -1, -1};
    };
    const struct {
        int totalCoins;
        bool can;
    } cases[] = {{49, false}, {50, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totalCoins);
        S_Instance::totalCoins = c.totalCoins;
        run.frames(1);
        const eng::Color button = drawn(*pay);
        const eng::Color icon = drawn(*pay->child(0));
        const eng::Color price = pay->child(1)->getComponent<eng::Text>()->color();
        if (c.can) {
            EXPECT_EQ(button, (eng::Color{1, 1, 1, 1}));
            EXPECT_EQ(icon, (eng::Color{1, 1, 1, 1}));
            EXPECT_NE(price, S_UI_Revive::kUnaffordable);
        } else {
            EXPECT_EQ(button.r, button.g);
            EXPECT_EQ(button.g, button.b);
            EXPECT_LT(button.r, 0.6f);
            EXPECT_EQ(icon.r, icon.b);
            EXPECT_LT(icon.r, 0.6f);
            EXPECT_EQ(price, S_UI_Revive::kUnaffordable);
        }
    }
    // A finger's tap on the grey button: nothing paid, the screen stays.
    S_Instance::totalCoins = 49;
    run.frames(1);
    run.t.backend.script().click(run.t.engine.framesDone(), "PayButton");
    run.frames(2);
    EXPECT_EQ(S_Instance::totalCoins, 49);
    EXPECT_EQ(S_Instance::coinPrice, 50);
    EXPECT_EQ(run.count("UI_Revive"), 1);
    EXPECT_EQ(run.t.engine.time().timeScale(), 0.0f);
}

TEST(S_UI_Revive, ADoubleTapPaysForOneRevive) {
    Dead run;
    S_Instance::totalCoins = 1000;
    run.frames(1);
    run.t.backend.script().click(run.t.engine.framesDone(), "PayButton");
    run.t.backend.script().click(run.t.engine.framesDone(), "PayButton");
    run.t.backend.script().click(run.t.engine.framesDone(), "SkipButton");
    run.frames(1);
    EXPECT_EQ(S_Instance::totalCoins, 950);
    EXPECT_EQ(S_Instance::coinPrice, 100);
    EXPECT_EQ(run.scene(), "Scene_N");
    EXPECT_EQ(S_Instance::bestScore, 0);
}

TEST(S_UI_Revive, ACompletedVideoRevivesAndTheNextDeathOffersNoVideo) {
    Dead run;
    run.screen("UI_Revive")->OnShowCompleted(AdShowCompletionState::Completed);
    EXPECT_TRUE(S_Instance::adWatched);
    EXPECT_EQ(S_Instance::coinPrice, 50);
    run.frames(2);
    EXPECT_EQ(run.reviveScreens(), 0);
    EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);

    run.die();
    run.frames(1);
    EXPECT_EQ(run.count("UI_Revive_NoAd"), 1);
    EXPECT_EQ(run.reviveScreens(), 1);
    EXPECT_EQ(run.count("AdButton"), 0);
}

TEST(S_UI_Revive, ASkippedOrUndeterminedVideoEndsTheRun) {
    for (AdShowCompletionState state : {AdShowCompletionState::Skipped, AdShowCompletionState::Unknown}) {
        Dead run;
        S_Instance::numParties = 1;
        const int score = S_Instance::Score;
        ASSERT_GT(score, 0);
        run.screen("UI_Revive")->OnShowCompleted(state);
        EXPECT_FALSE(S_Instance::adWatched);
        EXPECT_EQ(S_Instance::bestScore, score);
        EXPECT_EQ(S_Instance::averageScore, score);
        EXPECT_TRUE(std::filesystem::exists(run.t.dir.path() / "tavrune.qsv"));
        run.frames(1);
        EXPECT_EQ(run.scene(), "Menu");
    }
}

TEST(S_UI_Revive, AnyOtherCompletionStateDoesNothing) {
    Dead run;
    run.screen("UI_Revive")->OnShowCompleted(static_cast<AdShowCompletionState>(7));
    run.frames(1);
    EXPECT_EQ(run.reviveScreens(), 1);
    EXPECT_FALSE(S_Instance::adWatched);
    EXPECT_EQ(run.scene(), "Scene_N");
}

TEST(S_UI_Revive, TheVideoButtonLeavesTheScreenOpenUntilAVideoAnswers) {
    Dead run;
    // The screen initialised the ad service when it opened; a press before that has finished
    // only asks again, and the screen stays as it is.
    ASSERT_TRUE(run.click("AdButton"));
    run.frames(2);
    EXPECT_EQ(run.count("UI_Revive"), 1);
    EXPECT_EQ(run.count("UI_RewardedVideo"), 0);
    // Once initialised, a press loads and shows the video over the open screen.
    run.frames(20);
    ASSERT_TRUE(run.click("AdButton"));
    run.frames(20);
    EXPECT_EQ(run.count("UI_Revive"), 1);
    EXPECT_EQ(run.count("UI_RewardedVideo"), 1);
    EXPECT_EQ(run.t.engine.time().timeScale(), 0.0f);
}

} // namespace
