// The main menu on the real "Menu" scene: a fresh install, the saved settings applied, the hat
// thresholds in both modes, the pro toggle, play in each mode, the reload of the save on
// every return, a damaged save, and the back key doing nothing here.
#include <gtest/gtest.h>

#include <fstream>

#include "game/ui/menu/S_UI_Menu.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using test::MenuGame;

TEST(S_UI_Menu, AFreshInstallShowsZeroesTheBasicSkinNoHatAndAudioOn) {
    MenuGame g;
    ASSERT_EQ(g.loaded, "");
    EXPECT_EQ(g.screen(), "UI_Menu");
    EXPECT_EQ(g.text("Coins/Count"), "0");
    EXPECT_EQ(g.text("Best/Value"), "0");
    EXPECT_EQ(g.picture("Hat_1"), "");
    EXPECT_EQ(g.picture("Player_png"), "Textures/PlayerSkins/Basic/Player_N");
    EXPECT_EQ(g.picture("ProButton"), "Textures/UI/Menu/NoSkull");
    EXPECT_EQ(g.mixer("MusicVol"), 0);
    EXPECT_EQ(g.mixer("SFXVol"), -20);
    ASSERT_NE(S_Instance::S_AirSprite, nullptr);
    EXPECT_EQ(S_Instance::S_AirSprite->path, "Textures/PlayerSkins/Basic/Player_jump_S");
    EXPECT_FALSE(g.saved()) << "opening the menu writes nothing";
}

TEST(S_UI_Menu, SavedProgressAndSettingsAreShownAndApplied) {
    MenuGame g([](MenuGame&) {
        S_Instance::totalCoins = 2750;
        S_Instance::bestScore = 41234;
        S_Instance::musicOff = S_Instance::soundsOff = true;
        S_Instance::unlockedSkin8 = true;
        S_Instance::selectedSkinID = 8;
        test::saveThenForget();
    });
    EXPECT_EQ(g.text("Coins/Count"), "2750");
    EXPECT_EQ(g.text("Best/Value"), "41234");
    EXPECT_EQ(g.mixer("MusicVol"), -100);
    EXPECT_EQ(g.mixer("SFXVol"), -100);
    EXPECT_EQ(g.picture("Player_png"), "Textures/PlayerSkins/Spy/Player_Spy_N");
    EXPECT_EQ(S_Instance::T_AirSprite->path, "Textures/PlayerSkins/Spy/Player_Spy_Thrust");
}

// The rank hat: above 99999 in the mode shown; in pro mode a bandana below that; in normal
// mode nothing. Only the shown mode's best score counts.
TEST(S_UI_Menu, TheHatFollowsTheBestScoreOfTheModeShown) {
    const struct { bool pro; int best, bestPro; const char* hat; const char* shown; } cases[] = {
        {false, 99999, 0, "", "99999"},
        {false, 100000, 0, "Textures/Hats/Hat2", "100000"},
        {false, 5, 100000, "", "5"},
        {false, -7, 0, "", "-7"},
        {true, 0, 0, "Textures/Hats/Hat1", "0"},
        {true, 0, 99999, "Textures/Hats/Hat1", "99999"},
        {true, 0, 100000, "Textures/Hats/Hat2", "100000"},
        {true, 100000, 5, "Textures/Hats/Hat1", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pro ? "pro " : "normal ") << c.best << "/" << c.bestPro);
        MenuGame g([&](MenuGame&) {
            S_Instance::bestScore = c.best;
            S_Instance::bestScorePro = c.bestPro;
            test::saveThenForget();
            S_Instance::promod = c.pro;  // not saved: it lives for the process
        });
        EXPECT_EQ(g.picture("Hat_1"), c.hat);
        EXPECT_EQ(g.text("Best/Value"), c.shown);
        EXPECT_EQ(g.picture("ProButton"), c.pro ? "Textures/UI/Menu/Skull" : "Textures/UI/Menu/NoSkull");
    }
}

TEST(S_UI_Menu, TheProToggleTwiceComesBackToNormalAndSavesNothing) {
    MenuGame g([](MenuGame&) {
        S_Instance::bestScore = 1200;
        S_Instance::bestScorePro = 300;
    });
    ASSERT_TRUE(g.press("ProButton"));
    EXPECT_TRUE(S_Instance::promod);
    EXPECT_EQ(g.picture("ProButton"), "Textures/UI/Menu/Skull");
    EXPECT_EQ(g.text("Best/Value"), "300");
    EXPECT_EQ(g.picture("Hat_1"), "Textures/Hats/Hat1");
    ASSERT_TRUE(g.press("ProButton"));
    EXPECT_FALSE(S_Instance::promod);
    EXPECT_EQ(g.picture("ProButton"), "Textures/UI/Menu/NoSkull");
    EXPECT_EQ(g.text("Best/Value"), "1200");
    EXPECT_EQ(g.picture("Hat_1"), "");
    EXPECT_FALSE(g.saved());
}

TEST(S_UI_Menu, PlayResetsTheRunCountsItAndAlwaysStartsInNormalMode) {
    for (bool pro : {false, true}) {
        SCOPED_TRACE(pro ? "pro" : "normal");
        MenuGame g([&](MenuGame&) {
            S_Instance::numParties = 6;
            S_Instance::adWatched = true;
            S_Instance::coinPrice = 400;
            S_Instance::Coins = 9;
            S_Instance::Score = 777;
            S_Instance::PlayerSpeed = 0;
        });
        if (pro) {
            ASSERT_TRUE(g.press("ProButton"));
        }
        ASSERT_TRUE(g.t.engine.ui().click("PlayButton"));
        EXPECT_EQ(g.t.engine.scenes().pending(), std::optional<std::string>("Scene_N"));
        EXPECT_EQ(S_Instance::numParties, 7);
        EXPECT_EQ(S_Instance::StockedTimeScale, pro ? 1.5f : 1.0f);
        EXPECT_FALSE(S_Instance::adWatched);
        EXPECT_EQ(S_Instance::coinPrice, 50);
        EXPECT_EQ(S_Instance::Coins, 0);
        EXPECT_EQ(S_Instance::Score, 0);
        EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
        g.t.run(1);
        EXPECT_EQ(g.t.engine.scenes().activeSceneName(), "Scene_N");
        EXPECT_NE(g.find("P_Player"), nullptr);
        EXPECT_FALSE(g.saved()) << "play saves nothing";
    }
}

// Coming back from More re-runs the set-up: what was not saved since is dropped, what was
// saved stays, and promod (never saved) is kept.
TEST(S_UI_Menu, ReturningFromMoreReloadsTheSaveAndKeepsProMode) {
    MenuGame g([](MenuGame&) {
        S_Instance::totalCoins = 100;
        test::saveThenForget();
    });
    ASSERT_TRUE(g.press("ProButton"));
    S_Instance::totalCoins = 999;  // collected and never saved
    ASSERT_TRUE(g.press("MoreButton"));
    EXPECT_EQ(g.screen(), "UI_More");
    EXPECT_EQ(g.screenCount(), 1);
    ASSERT_TRUE(g.press("BackButton"));
    EXPECT_EQ(g.screen(), "UI_Menu");
    EXPECT_EQ(g.screenCount(), 1);
    EXPECT_EQ(S_Instance::totalCoins, 100);
    EXPECT_EQ(g.text("Coins/Count"), "100");
    EXPECT_TRUE(S_Instance::promod);
    EXPECT_EQ(g.picture("ProButton"), "Textures/UI/Menu/Skull");
}

TEST(S_UI_Menu, ADamagedSaveStillOpensTheMenuAsAFreshInstall) {
    MenuGame g([](MenuGame& m) { std::ofstream(m.savePath(), std::ios::binary) << "not a save file at all"; });
    EXPECT_EQ(g.screen(), "UI_Menu");
    EXPECT_EQ(g.text("Coins/Count"), "0");
    EXPECT_EQ(g.picture("Player_png"), "Textures/PlayerSkins/Basic/Player_N");
    EXPECT_TRUE(std::filesystem::exists(g.t.dir.path() / "tavrune.qsv.bad")) << "the damaged file is kept aside";
}

// A save whose selection names a skin it does not own: the selection is kept as it is, and the
// runner still has sprites to wear (the basic ones) instead of none.
TEST(S_UI_Menu, ASavedSelectionOfAnUnownedSkinWearsTheBasicSkin) {
    MenuGame g([](MenuGame&) {
        S_Instance::selectedSkinID = 5;
        test::saveThenForget();
    });
    EXPECT_EQ(S_Instance::selectedSkinID, 5);
    EXPECT_EQ(g.picture("Player_png"), "Textures/PlayerSkins/Basic/Player_N");
    ASSERT_NE(S_Instance::G_AirSprite, nullptr);
    EXPECT_EQ(S_Instance::G_AirSprite->path, "Textures/PlayerSkins/Basic/Player_jump_G");
    EXPECT_EQ(g.t.engine.log().count("skins: selected skin 5 is not owned; wearing the basic skin"), 1);
}

TEST(S_UI_Menu, TheBackKeyOnTheMainMenuDoesNothing) {
    MenuGame g;
    for (int i = 0; i < 3; ++i) g.back();
    EXPECT_EQ(g.screen(), "UI_Menu");
    EXPECT_EQ(g.screenCount(), 1);
    EXPECT_FALSE(g.t.engine.quitRequested());
    EXPECT_EQ(g.t.engine.scenes().activeSceneName(), "Menu");
}

} // namespace
