// The main menu with the save file as it is on disk: its set-up with a good, a damaged and no
// save file, the mixer settings, and the play button's reset of the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/AudioMixer.h"
#include "engine/data/Resources.h"
#include "game/state/SaveFormat.h"
#include "tests/game/state/SaveTestSupport.h"
#include "tests/game/ui/run/RunTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The menu of a fresh engine whose data directory already holds `save` (none when empty).
struct Menu : test::Run {
    // The empty scene name keeps the base from loading a scene, so the engine, its data directory
    // and the bound save module exist before the file is written, and the file is in place before
    // the menu loads.
    explicit Menu(const std::vector<uint8_t>& save) : test::Run("") {
        if (!save.empty()) test::writeBytes(t.dir.path() / "tavrune.qsv", save);
        loaded = t.engine.loadSceneNow("Menu");
        frames(1);
    }
    float mixer(const char* parameter) {
        // The start value 1 equals none of the expected levels (0, -20, -100), so a read that left
        // it untouched would fail the comparison.
        float dB = 1;
        t.engine.resources().mixer("Master").getFloat(parameter, dB);
        return dB;
    }
};

TEST(S_UI_MenuSave, ItsSetUpLoadsTheSaveAndShowsIt) {
    Menu menu(test::readBytes(test::goldenSavePath()));
    ASSERT_EQ(menu.loaded, "");
    EXPECT_EQ(S_Instance::totalCoins, 1234);
    EXPECT_EQ(S_Instance::selectedSkinID, 7);
    EXPECT_EQ(S_Instance::N_FloorSprite->path, "Textures/PlayerSkins/Psy/Player_Psy_N");
    EXPECT_EQ(menu.text("Count"), "1234");
    EXPECT_EQ(menu.text("Value"), "98765");
    EXPECT_EQ(menu.mixer("SFXVol"), -100.0f);  // the golden save has the sounds off
    EXPECT_EQ(menu.mixer("MusicVol"), 0.0f);
}

TEST(S_UI_MenuSave, WithNoSaveItRunsOnTheRegistrysValues) {
    Menu menu({});
    EXPECT_EQ(menu.text("Count"), "0");
    EXPECT_EQ(menu.mixer("SFXVol"), -20.0f);
    EXPECT_EQ(menu.t.engine.log().count("Error with SaveFile not existing"), 0);
}

TEST(S_UI_MenuSave, ADamagedSaveIsKeptAsideAndTheMenuGoesOn) {
    std::vector<uint8_t> damaged = test::readBytes(test::goldenSavePath());
    // The start stays that of a real save and only the length is forced to 300 bytes.
    damaged.resize(300);
    Menu menu(damaged);
    EXPECT_EQ(menu.text("Count"), "0");
    // Same bytes under the new name and nothing under the old one: the file was moved, not copied
    // or rewritten.
    EXPECT_EQ(test::readBytes(menu.t.dir.path() / "tavrune.qsv.bad"), damaged);
    EXPECT_FALSE(fs::exists(menu.t.dir.path() / "tavrune.qsv"));
    ASSERT_TRUE(menu.click("PlayButton"));
    menu.frames(2);
    EXPECT_EQ(menu.scene(), "Scene_N");
}

TEST(S_UI_MenuSave, PlayResetsTheRunAndCountsIt) {
    for (bool pro : {false, true}) {
        SCOPED_TRACE(pro ? "pro mode" : "normal mode");
        Menu menu({});
        // These are set after the menu has loaded, so its set-up cannot overwrite them, and each
        // value the press must reset starts away from its expected result.
        S_Instance::promod = pro;
        S_Instance::adWatched = true;
        S_Instance::coinPrice = 400;
        S_Instance::Coins = 12;
        S_Instance::Score = 3456;
        S_Instance::PlayerSpeed = 0;
        S_Instance::StockedTimeScale = 2.5f;
        S_Instance::numParties = 8;
        S_Instance::totalCoins = 99;
        // The checks up to promod run before another frame, so they see what the press itself did
        // and not the start of Scene_N.
        ASSERT_TRUE(menu.click("PlayButton"));
        EXPECT_FALSE(S_Instance::adWatched);
        EXPECT_EQ(S_Instance::coinPrice, 50);
        EXPECT_EQ(S_Instance::Coins, 0);
        EXPECT_EQ(S_Instance::Score, 0);
        EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
        EXPECT_EQ(S_Instance::StockedTimeScale, pro ? 1.5f : 1.0f);
        EXPECT_EQ(S_Instance::numParties, 9);
        // The 12 Coins left from before are dropped, not added: 99 stays 99.
        EXPECT_EQ(S_Instance::totalCoins, 99);
        EXPECT_EQ(S_Instance::promod, pro);
        menu.frames(1);
        EXPECT_EQ(menu.scene(), "Scene_N");
        // The menu began without a save, so a file here would have been written by opening it or
        // by the press.
        EXPECT_FALSE(fs::exists(menu.t.dir.path() / "tavrune.qsv"));
    }
}

} // namespace
