// The whole loop as a player goes through it, by presses only: a fresh install plays, dies,
// skips and is back at the menu with the best score shown; coins buy a skin and the shop
// comes back with the next price; a gift is claimed; and the music switch is still off when
// the program is started again (two real processes on one data directory).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/ui/menu/MenuTestSupport.h"
#include "tests/support/Program.h"

namespace {

using test::MenuGame;

// Runs frames until an object called `name` is active; false after `limit` frames.
bool runUntil(MenuGame& g, const std::string& name, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (g.find(name)) return true;
        g.t.run(1);
    }
    return g.find(name) != nullptr;
}

TEST(MenuLoop, AFreshInstallPlaysDiesSkipsAndSeesItsBestScoreOnTheMenu) {
    MenuGame g;
    ASSERT_TRUE(g.press("PlayButton"));
    ASSERT_EQ(g.t.engine.scenes().activeSceneName(), "Scene_N");
    // Scene_N ends in a wall that stops every run.
    ASSERT_TRUE(runUntil(g, "SkipButton", 30 * 60)) << "the run never ended";
    ASSERT_TRUE(g.press("SkipButton"));
    g.t.run(1);
    ASSERT_EQ(g.t.engine.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(g.screen(), "UI_Menu");
    EXPECT_GT(S_Instance::bestScore, 0);
    g.t.run(30);  // the new best counts up to its value within a second
    EXPECT_EQ(g.text("Best/Value"), std::to_string(S_Instance::bestScore));
    EXPECT_EQ(S_Instance::numParties, 1);
    EXPECT_TRUE(g.saved());
}

TEST(MenuLoop, CoinsBuyASkinSeenOnTheDiscoveryScreenAndTheShopShowsTheNextPrice) {
    MenuGame g([](MenuGame&) {
        S_Instance::totalCoins = 600;
        test::saveThenForget();
    });
    for (const char* b : {"MoreButton", "ShopButton", "BuyButton"}) ASSERT_TRUE(g.press(b)) << b;
    ASSERT_EQ(g.screen(), "UI_Discover");
    const int skin = S_Instance::selectedSkinID;
    ASSERT_GE(skin, 1);
    EXPECT_EQ(g.picture("SkinImg"), "Textures/UI/Discover/Skin" + std::to_string(skin));
    ASSERT_TRUE(g.press("ContinueButton"));
    ASSERT_EQ(g.screen(), "UI_ShopScreen");
    EXPECT_EQ(g.text("BuyButton/Price"), "1000");
    EXPECT_EQ(g.text("Balance/Count"), "100");
    // Back on the main menu the new skin is worn.
    ASSERT_TRUE(g.press("BackButton"));
    ASSERT_TRUE(g.press("BackButton"));
    EXPECT_EQ(g.picture("Player_png"), S_Instance::N_FloorSprite->path);
    EXPECT_NE(g.picture("Player_png"), "Textures/PlayerSkins/Basic/Player_N");
    EXPECT_EQ(g.text("Coins/Count"), "100");
}

TEST(MenuLoop, AGiftIsClaimedAndTheBalanceOnTheMenuShowsIt) {
    MenuGame g([](MenuGame&) {
        S_Instance::bestScore = 6000;
        test::saveThenForget();
    });
    for (const char* b : {"MoreButton", "GiftButton", "Gift2Button", "BackButton", "BackButton"}) ASSERT_TRUE(g.press(b)) << b;
    EXPECT_EQ(g.screen(), "UI_Menu");
    EXPECT_EQ(g.text("Coins/Count"), "100");
    EXPECT_TRUE(S_Instance::gift2);
    EXPECT_FALSE(S_Instance::gift1);
}

// ---- Two processes ------------------------------------------------------------------------

// One headless run of the program on the data directory of `dir` with this input script;
// its state dump.
nlohmann::json runProgram(const test::TempDir& dir, const std::string& script, int frames) {
    const auto input = dir.path() / ("input" + std::to_string(frames) + ".txt");
    test::writeFile(input, script);
    const test::Outcome o = test::runTavrune(dir, {"--headless", "--scene", "Menu", "--frames", std::to_string(frames),
                                                   "--input", input.string(), "--dump-state"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    return nlohmann::json::parse(o.out, nullptr, false);
}

TEST(MenuLoop, MusicSwitchedOffStaysOffAfterTheProgramStartsAgain) {
    test::TempDir dir;
    const nlohmann::json first = runProgram(dir, "2 click MoreButton\n4 click OptionsButton\n6 click MusicButton\n", 10);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["musicOff"], true);
    EXPECT_EQ(first["soundsOff"], false);
    const nlohmann::json second = runProgram(dir, "", 3);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["scene"], "Menu");
    EXPECT_EQ(second["musicOff"], true) << "the menu's set-up loaded the saved switch";
    EXPECT_EQ(second["soundsOff"], false);
}

} // namespace
