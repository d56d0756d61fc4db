// The settings file and the player's overrides of it, and the outside links they hold.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/LinkOpener.h"
#include "game/services/Settings.h"
#include "tests/game/services/ServicesWorld.h"
#include "tests/support/TestEngine.h"

namespace {

// Checks how the player's settings.json is laid over the shipped one, and which links from the
// result may be opened. defaults() loads with an empty player directory, withOverride() with one
// holding the given text, and both take the problems found from the log passed to Settings::load.
// The link tests hand settings to openSettingsLink and compare its result with the log and with
// the addresses that reached the test backend.
Settings defaults() {
    eng::Log log;
    test::TempDir empty;
    Settings s = Settings::load(test::gameData(), empty.path().string(), log);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void; the
    // settings are returned even after a failure.
    EXPECT_TRUE(log.lines().empty()) << "the shipped settings file is clean";
    return s;
}

// The settings after the player's file holds `text`, and the problems it gave.
struct Loaded {
    Settings settings;
    std::vector<std::string> lines;
};
Loaded withOverride(const std::string& text) {
    test::TempDir dir;
    std::ofstream(dir.path() / "settings.json") << text;
    eng::Log log;
    Loaded out{Settings::load(test::gameData(), dir.path().string(), log), {}};
    // The log ends with this function, so its texts are copied out for the caller.
    for (const auto& l : log.lines()) out.lines.push_back(l.text);
    return out;
}

TEST(Settings, TheShippedFileSetsEveryKeyAndNoLinkIsInTheCode) {
    Settings s = defaults();
    for (const char* key : {"adGameId", "adServiceName", "adMode", "leaderboardNormal", "leaderboardPro", "gameServicesMode",
                            "linkBugReport", "linkStorePage", "linkStudioChannel", "linkCreditChannel"}) {
        // ASSERT leaves the test here on a null pointer, which the next line would dereference.
        ASSERT_NE(s.find(key), nullptr) << key;
        EXPECT_FALSE(s.find(key)->empty()) << key;
    }
    for (const char* link : {"linkBugReport", "linkStorePage", "linkStudioChannel", "linkCreditChannel"})
        EXPECT_TRUE(isOpenableLink(*s.find(link))) << link;
    EXPECT_EQ(s.adMode, "local");
    EXPECT_EQ(s.gameServicesMode, "local");
    // A Settings that was never loaded has empty values, so the ones checked above must have come
    // from the shipped file.
    EXPECT_EQ(Settings{}.adGameId, "") << "no identifier is written in the code";
    EXPECT_EQ(Settings{}.linkBugReport, "");
}

TEST(Settings, AnOverrideChangesItsKeysAndEveryMissingKeyKeepsItsDefault) {
    Loaded l = withOverride("{ \"adMode\": \"fail-load\", \"profileName\": \"Zoë\" }");
    EXPECT_TRUE(l.lines.empty());
    // Starts from the shipped values and changes the same two keys as the override, so the loop
    // also proves that the other nine were left alone.
    Settings expected = defaults();
    expected.adMode = "fail-load";
    expected.profileName = "Zoë";
    // The list is kept by hand: a new setting is not compared until its key is added here.
    for (const char* key : {"adGameId", "adServiceName", "adMode", "leaderboardNormal", "leaderboardPro", "gameServicesMode",
                            "profileName", "linkBugReport", "linkStorePage", "linkStudioChannel", "linkCreditChannel"})
        EXPECT_EQ(*l.settings.find(key), *expected.find(key)) << key;
}

// Each bad file gives one line naming the file, the line and the key; what was good stays.
TEST(Settings, ABadFileGivesOneMessageNamingFileLineAndKeyAndTheRestStands) {
    struct Case {
        const char* text;
        const char* where;  // ":line: " after the file name
        const char* says;
        const char* adMode;  // what adMode ends as
    };
    for (const Case& c : std::vector<Case>{
             {"{ \"adMode\": \"fail-show\",\n  \"leaderboardPro\": 7 }", ":2: ", "key \"leaderboardPro\" must be a string",
              "fail-show"},
             {"{\n\n  \"adMod\": \"fail-show\" }", ":3: ", "unknown key \"adMod\"", "local"},
             {"{ \"gameServicesMode\": \"local\",\n  \"adMode\": \"sometimes\" }", ":2: ", "key \"adMode\" must be one of",
              "local"},
             {"{ \"adMode\": \"fail-show\",\n  \"linkStorePage\": \"https://x.example.org\"\n  \"oops\" }", ":3: ",
              "not a JSON file", "local"},
             {"[\"adMode\"]", ":1: ", "expected an object", "local"},
             {"{ \"adMode\": \"fail-show\", \"adGameId\": 1e999999 }", ":1: ", "not a JSON file", "local"},
         }) {
        SCOPED_TRACE(c.text);
        Loaded l = withOverride(c.text);
        // Exactly one message per file; ASSERT also protects the index into the list below.
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NE(l.lines[0].find("settings.json" + std::string(c.where)), std::string::npos) << l.lines[0];
        EXPECT_NE(l.lines[0].find(c.says), std::string::npos) << l.lines[0];
        EXPECT_EQ(l.settings.adMode, c.adMode);
        // Holds in every case, including the first, where the file tried to set this key to a
        // number.
        EXPECT_EQ(l.settings.leaderboardPro, defaults().leaderboardPro);
    }
}

TEST(Links, OnlyHttpAndHttpsAddressesAreOpenedAndTheRestAreLogged) {
    struct Case {
        const char* url;
        bool opens;
    };
    const std::vector<Case> cases{
        {"https://forms.example.org/bug", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/Path?q=1#top", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(document.cookie)", false},
        {"example.org/page", false},
        {"www.example.org", false},
        {"ftp://example.org/file", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\nfile:///etc/passwd", false},
        {"", false},
    };
    test::TestEngine t;
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Settings s;
        s.linkBugReport = c.url;
        // The log is emptied for each address so that the count below belongs to this one alone.
        // The backend is not, so its list grows over the whole loop.
        t.engine.log().clear();
        EXPECT_EQ(openSettingsLink(t.engine, s, "linkBugReport"), c.opens);
        EXPECT_EQ(t.engine.log().lines().size(), c.opens ? 0u : 1u);
        if (!c.opens) {
            EXPECT_NE(t.engine.log().lines()[0].text.find("link refused: setting \"linkBugReport\""), std::string::npos);
        }
        if (c.opens) opened.push_back(c.url);
    }
    EXPECT_EQ(t.backend.openedUrls(), opened);
}

TEST(Links, AButtonOpensTheLinkOfTheServicesSettings) {
    test::ServicesWorld w;
    // Both links are set before start(), one openable and one not. The calls below pass no
    // settings, so the links have to be found through the engine.
    w.settings.linkStorePage = "https://store.example.org/tavrune";
    w.settings.linkCreditChannel = "file:///etc/passwd";
    w.start();
    EXPECT_TRUE(openSettingsLink(w.engine(), "linkStorePage"));
    EXPECT_FALSE(openSettingsLink(w.engine(), "linkCreditChannel"));
    EXPECT_EQ(w.t.backend.openedUrls(), (std::vector<std::string>{"https://store.example.org/tavrune"}));
    // One line for the refused link and none for the one that opened.
    EXPECT_EQ(w.linesWith("link refused").size(), 1u);
}

TEST(Links, AnUnknownKeyIsRefused) {
    test::TestEngine t;
    // The trailing space is deliberate: "adGameId" exists and has a value, so this passes only if
    // keys are matched exactly. The quotes in the message make the space visible.
    EXPECT_FALSE(openSettingsLink(t.engine, defaults(), "adGameId "));
    EXPECT_EQ(t.engine.log().count("link refused: no setting \"adGameId \""), 1);
    EXPECT_TRUE(t.backend.openedUrls().empty());
}

} // namespace
