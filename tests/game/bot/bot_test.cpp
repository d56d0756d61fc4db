// The bot: it plays runs and goes round the menus, the same seed plays the same session (so
// its replay ends where it did), and its after-frame checks name what broke.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>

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
    test::TempDir dir;
    Outcome bad = runTavrune(dir, {"--headless", "--frames", "5", "--bot", "x"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, "tavrune: --bot needs a whole number, not \"x\"\n");
    Outcome both = runTavrune(dir, {"--replay", "some.replay", "--bot", "1"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.err, "tavrune: --bot comes from the replay; leave it out\n");
}

} // namespace
