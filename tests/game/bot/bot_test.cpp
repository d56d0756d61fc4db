// The bot: it plays runs and goes round the menus, the same seed plays the same session (so
// its replay ends where it did), and its after-frame checks name what broke.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/bot/Bot.h"
#include "game/state/S_Instance.h"
#include "tests/support/Program.h"
#include "tests/support/TestEngine.h"

namespace {

using test::Outcome;
using test::runTavrune;

TEST(Bot, ASessionPlaysRunsGoesRoundTheMenusAndReplaysToTheSameState) {
    test::TempDir dir;
    Outcome first = runTavrune(dir, {"--headless", "--bot", "5", "--frames", "6000", "--dump-state"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The tally names the runs it started and the buttons it pressed.
    EXPECT_NE(first.err.find(", run "), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("click PlayButton"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("click MoreButton"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("click BugButton"), std::string::npos) << first.err;
    nlohmann::json dump = nlohmann::json::parse(first.out);
    EXPECT_GT(dump["numParties"].get<int>(), 0);

    test::TempDir other;
    Outcome again = runTavrune(other, {"--headless", "--bot", "5", "--frames", "6000", "--dump-state"});
    EXPECT_EQ(again.out, first.out);
    Outcome played = runTavrune(dir, {"--headless", "--replay", (dir.path() / "data/replays/run-000001.replay").string(),
                                      "--dump-state"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.out, first.out);

    Outcome otherSeed = runTavrune(other, {"--headless", "--bot", "6", "--frames", "6000", "--dump-state"});
    EXPECT_NE(otherSeed.out, first.out);
}

// The look-ahead bot looks into the physics world every frame; its recording, played back
// without it, must still end in the same state, so looking must change nothing in the world.
TEST(Bot, ALookAheadSessionReplaysToTheSameState) {
    test::TempDir dir;
    Outcome first = runTavrune(dir, {"--headless", "--bot", "24", "--bot-policy", "lookahead", "--frames", "6000", "--dump-state"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("portal"), std::string::npos) << "the session should reach other rooms and modes: " << first.err;
    Outcome played = runTavrune(dir, {"--headless", "--replay", (dir.path() / "data/replays/run-000001.replay").string(),
                                      "--dump-state"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.out, first.out);
}

struct Broken {
    const char* name;
    float speed;
    int price;
    const char* says;  // empty: nothing broke
};

TEST(Bot, TheChecksNameWhatBroke) {
    const Broken cases[] = {
        {"running", 10, 50, ""},
        {"stopped, the price doubled four times", 0, 800, ""},
        {"the price saturated", 0, INT_MAX, ""},
        {"half speed", 5, 50, "PlayerSpeed is 5.000000 at frame 2"},
        {"a price off the doubling", 10, 150, "coinPrice is 150 at frame 2"},
        {"a price of nothing", 10, 0, "coinPrice is 0 at frame 2"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        t.run(2);
        S_Instance::Reset();
        S_Instance::PlayerSpeed = c.speed;
        S_Instance::coinPrice = c.price;
        Bot bot(t.engine, 1);
        std::vector<std::string> broken = bot.check();
        if (*c.says) {
            ASSERT_EQ(broken.size(), 1u);
            EXPECT_EQ(broken[0], c.says);
        } else {
            EXPECT_TRUE(broken.empty()) << broken.front();
        }
        S_Instance::Reset();
    }
}

TEST(Bot, ABotSeedIsAWholeNumberAndNotBesideAReplay) {
    struct Refused {
        std::vector<std::string> args;
        const char* says;
    };
    const Refused cases[] = {
        {{"--headless", "--frames", "5", "--bot", "x"}, "tavrune: --bot needs a whole number, not \"x\"\n"},
        {{"--replay", "some.replay", "--bot", "1"}, "tavrune: --bot comes from the replay; leave it out\n"},
        {{"--headless", "--frames", "5", "--bot", "1", "--bot-policy", "clever"},
         "tavrune: --bot-policy needs random or lookahead, not \"clever\"\n"},
        {{"--headless", "--frames", "5", "--bot-policy", "lookahead"}, "tavrune: --bot-policy needs --bot SEED\n"},
        {{"--replay", "some.replay", "--bot-policy", "random"}, "tavrune: --bot-policy comes from the replay; leave it out\n"},
    };
    test::TempDir dir;
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.says);
        Outcome refused = runTavrune(dir, c.args);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.err, c.says);
    }
}

// Every stretch of running is logged when it ends, and the tally counts how each began: the
// first of the session is a run; one after a portal goes on in the same run; one after a
// death or a pause is a continue, or a new run when the menu came between.
TEST(Bot, TheTallyTellsRunsFromContinuesAndPortals) {
    for (const char* policy : {"random", "lookahead"}) {
        SCOPED_TRACE(policy);
        test::TempDir dir;
        Outcome o = runTavrune(dir, {"--headless", "--bot", "3", "--bot-policy", policy, "--frames", "9000", "--verbose"});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        std::vector<std::string> endings;
        std::istringstream lines(o.err);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(" units, ended by ");
            if (line.rfind("bot: Scene_", 0) == 0 && at != std::string::npos) endings.push_back(line.substr(at + 17));
        }
        ASSERT_GE(endings.size(), 3u) << o.err;
        // Only the last stretch can be cut by the end of the session (when it ends in a run).
        EXPECT_EQ(std::find(endings.begin(), endings.end() - 1, "the end of the session"), endings.end() - 1);
        long afterPortal = 0, afterStop = 0, deaths = 0;
        for (size_t i = 0; i < endings.size(); ++i) {
            deaths += endings[i] == "a death";
            if (i + 1 == endings.size()) break;
            afterPortal += endings[i] == "a portal";
            afterStop += endings[i] == "a death" || endings[i] == "a pause";
        }
        auto count = [&](const std::string& what) {
            const size_t at = o.err.find("tavrune: bot: ");
            const std::string summary = o.err.substr(at, o.err.find('\n', at) - at);
            for (size_t p = summary.find(what + " "); p != std::string::npos; p = summary.find(what + " ", p + 1))
                if (p == 14 || summary.compare(p - 2, 2, ", ") == 0) return std::stol(summary.substr(p + what.size() + 1));
            return 0L;
        };
        EXPECT_EQ(count("death"), deaths);
        EXPECT_EQ(count("portal"), afterPortal);
        EXPECT_EQ(count("run") + count("continue"), afterStop + 1);
        EXPECT_GE(count("run"), 2);
        EXPECT_GE(count("continue"), 1);
    }
}

} // namespace
