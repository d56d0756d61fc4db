// More, Options and Stats: the hub's screen changes and links, the two switches (decided by
// their pictures, saved, applied), the six numbers, and the back key on every screen.
#include <gtest/gtest.h>

#include "game/services/LinkOpener.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using test::MenuGame;

// Drives the menus by button presses and the back key, then checks what is shown, the registry
// statics in S_Instance and the save file. The menu tests build their own MenuGame, and state a
// screen must find when it opens is set in the callback, ahead of the first press. Options wraps a
// game already standing on the options screen and can read the two switches back from disk while
// keeping their values in memory. The LinkOpener tests need no game and call the address checks
// directly.
TEST(S_UI_More, EachButtonOpensItsScreenAndBackReturnsToMore) {
    const struct { const char* button; const char* screen; } cases[] = {
        {"OptionsButton", "UI_Options"}, {"ShopButton", "UI_ShopScreen"}, {"GiftButton", "UI_Gift"}, {"StatsButton", "UI_Stats"},
    };
    MenuGame g;
    ASSERT_TRUE(g.press("MoreButton"));
    // One game runs through all four cases, so each starts where the previous BackButton press
    // left it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(g.press(c.button));
        EXPECT_EQ(g.screen(), c.screen);
        // A count of one shows that the old screen was replaced, not left underneath the new one.
        EXPECT_EQ(g.screenCount(), 1);
        ASSERT_TRUE(g.press("BackButton"));
        EXPECT_EQ(g.screen(), "UI_More");
        EXPECT_EQ(g.screenCount(), 1);
    }
}

// The back key presses each screen's back button, as far as the main menu and no further.
TEST(S_UI_More, TheBackKeyWalksBackToTheMainMenu) {
    MenuGame g;
    g.press("MoreButton");
    g.press("StatsButton");
    g.back();
    EXPECT_EQ(g.screen(), "UI_More");
    g.back();
    EXPECT_EQ(g.screen(), "UI_Menu");
    // Already on the main menu: a third back must neither change the screen nor add one.
    g.back();
    EXPECT_EQ(g.screen(), "UI_Menu");
    EXPECT_EQ(g.screenCount(), 1);
}

TEST(S_UI_More, LinksOpenTheirSettingsInTheBrowserAndNothingElse) {
    MenuGame g;
    // These presses are not asserted one by one; a press that opened nothing shows up as a missing
    // entry in the ordered list of addresses below.
    g.press("MoreButton");
    g.press("BugButton");
    g.press("RateButton");
    g.press("OptionsButton");
    g.press("FendraButton");
    g.press("DabroskButton");
    const Settings& links = g.services->settings();
    const std::vector<std::string> want = {links.linkBugReport, links.linkStorePage, links.linkStudioChannel,
                                           links.linkCreditChannel};
    EXPECT_EQ(g.t.backend.openedUrls(), want);
    EXPECT_EQ(g.screen(), "UI_Options");
    // Neither opening a link nor moving from More to Options may write the save.
    EXPECT_FALSE(g.saved());
}

TEST(LinkOpener, OnlyPlainWebAddressesReachTheBrowser) {
    // An http or https scheme is not enough: a space, line break or double quote refuses the
    // address, and so does a space in front of it.
    const struct { const char* url; bool ok; } cases[] = {
        {"https://tavrune.example/x", true}, {"http://tavrune.example/x?a=1&b=2", true},
        {"javascript:alert(1)", false},      {"file:///etc/passwd", false},
        {"https://a b", false},              {"https://a\nb", false},
        {"ftp://tavrune.example", false},    {"", false},
        {"https://a\"b", false},             {" https://a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOpenableLink(c.url), c.ok) << c.url;
}

TEST(LinkOpener, ARefusedLinkSaysWhatIsWrongWithIt) {
    const struct { const char* url; const char* problem; } cases[] = {
        {"https://tavrune.example/a b", "it holds a space at byte 26 (write it as %20)"},
        {"https://a\nb", "it holds a control character at byte 10"},
        {"https://a{b}", "it holds '{' at byte 10, which an address must escape"},
        {"https:///path", "it names no host after \"https://\""},
        {"ftp://tavrune.example", "it is not an http or https address"},
        {"", "it is empty"},
        {"HTTPS://tavrune.example", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(linkProblem(c.url), c.problem) << c.url;
}

struct Options {
    explicit Options(const std::function<void()>& before = {})
        : g(before, {"MoreButton", "OptionsButton"}) {}
    // The settings as the save file holds them (the registry is restored afterwards).
    std::pair<bool, bool> savedMusicAndSoundsOff() {
        // Load overwrites the statics, so both switches are copied first and put back after; any
        // other field that Load sets keeps its loaded value.
        const bool music = S_Instance::musicOff, sounds = S_Instance::soundsOff;
        S_Instance::Load();
        std::pair<bool, bool> out{S_Instance::musicOff, S_Instance::soundsOff};
        S_Instance::musicOff = music;
        S_Instance::soundsOff = sounds;
        return out;
    }
    MenuGame g;
};

TEST(S_UI_Options, TheSwitchesShowTheSavedSettingsAndLeaveTheMixerToTheMenu) {
    const struct { bool musicOff, soundsOff; } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.musicOff << c.soundsOff);
        Options o([&] {
            S_Instance::musicOff = c.musicOff;
            S_Instance::soundsOff = c.soundsOff;
            test::saveThenForget();
        });
        EXPECT_EQ(o.g.picture("MusicButton"), c.musicOff ? "Textures/UI/Menu/MusicOff" : "Textures/UI/Menu/MusicOn");
        EXPECT_EQ(o.g.picture("SoundsButton"), c.soundsOff ? "Textures/UI/Menu/SoundsOff" : "Textures/UI/Menu/SoundsOn");
        // Off is -100 for both volumes, but on differs: 0 for music, -20 for effects. With only
        // the sounds off, the pair is 0 and -100.
        EXPECT_EQ(o.g.mixer("MusicVol"), c.musicOff ? -100 : 0);
        EXPECT_EQ(o.g.mixer("SFXVol"), c.soundsOff ? -100 : -20);
    }
}

TEST(S_UI_Options, TheMusicSwitchFlipsSavesAndApplies) {
    // Starts from off, so the two presses cover both directions, with the file read back after
    // each.
    Options o([] {
        S_Instance::musicOff = true;
        test::saveThenForget();
    });
    ASSERT_TRUE(o.g.press("MusicButton"));
    EXPECT_EQ(o.g.picture("MusicButton"), "Textures/UI/Menu/MusicOn");
    EXPECT_FALSE(S_Instance::musicOff);
    EXPECT_EQ(o.g.mixer("MusicVol"), 0);
    EXPECT_EQ(o.savedMusicAndSoundsOff(), std::make_pair(false, false));
    ASSERT_TRUE(o.g.press("MusicButton"));
    EXPECT_TRUE(S_Instance::musicOff);
    EXPECT_EQ(o.g.mixer("MusicVol"), -100);
    EXPECT_EQ(o.savedMusicAndSoundsOff(), std::make_pair(true, false));
    EXPECT_EQ(o.g.mixer("SFXVol"), -20) << "the other setting is left alone";
}

TEST(S_UI_Options, TwoPressesOnTheSoundSwitchEndWhereTheyStartedAfterTwoSaves) {
    Options o;
    int saves = 0;
    for (int i = 0; i < 2; ++i) {
        // Deleting the file before each press makes saved() answer for that press alone; otherwise
        // the first save would be counted twice.
        std::filesystem::remove(o.g.savePath());
        ASSERT_TRUE(o.g.press("SoundsButton"));
        saves += o.g.saved();
        EXPECT_EQ(S_Instance::soundsOff, i == 0);
        EXPECT_EQ(o.g.mixer("SFXVol"), i == 0 ? -100 : -20);
    }
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(o.g.picture("SoundsButton"), "Textures/UI/Menu/SoundsOn");
    EXPECT_EQ(o.savedMusicAndSoundsOff(), std::make_pair(false, false));
}

TEST(S_UI_Stats, ShowsTheSixNumbers) {
    // The skin count is one more than the listed ids because skin 0 is always owned: {2, 5} gives
    // "3" and all nine give "10". The other values include the largest int and negative numbers,
    // which must appear as stored, without grouping or clamping.
    const struct { int best, bestPro, average, runs, taps; std::initializer_list<int> owned; const char* skins; } cases[] = {
        {0, 0, 0, 0, 0, {}, "1"},
        {123456, 7, 4321, 58, 2147483647, {2, 5}, "3"},
        {5, -1, -20, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skins);
        MenuGame g([&](MenuGame&) {
            S_Instance::bestScore = c.best;
            S_Instance::bestScorePro = c.bestPro;
            S_Instance::averageScore = c.average;
            S_Instance::numParties = c.runs;
            S_Instance::numTaps = c.taps;
            test::ownSkins(c.owned);
        });
        g.press("MoreButton");
        g.press("StatsButton");
        ASSERT_EQ(g.screen(), "UI_Stats");
        EXPECT_EQ(g.text("Panel/Best/Value"), std::to_string(c.best));
        EXPECT_EQ(g.text("Panel/BestPro/Value"), std::to_string(c.bestPro));
        EXPECT_EQ(g.text("Panel/Average/Value"), std::to_string(c.average));
        EXPECT_EQ(g.text("Panel/Runs/Value"), std::to_string(c.runs));
        EXPECT_EQ(g.text("Panel/Taps/Value"), std::to_string(c.taps));
        EXPECT_EQ(g.text("Panel/Skins/Value"), c.skins);
    }
}

} // namespace
