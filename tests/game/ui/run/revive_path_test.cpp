// Whole runs of the tavrune program, headless, driven by --input scripts as a bot would play:
// from the menu into a run, a death, and then paying, skipping or looking away.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/state/SaveFormat.h"
#include "tests/game/state/SaveTestSupport.h"
#include "tests/support/Program.h"

namespace {

// The character runs into the course's first obstacle (the tooth in N_Learn, some 60 units
// on) well before frame 240 of a run that starts when the play button is pressed at frame 1,
// taking the start room's coins on the way: a run's Coins are in totalCoins as well.
constexpr int kDead = 240;

struct Played {
    test::Outcome outcome;
    nlohmann::json state;
};

// Starts in "Menu" with a save holding `totalCoins`, runs `frames` frames of `script`.
Played play(const test::TempDir& dir, int totalCoins, const std::string& script, int frames) {
    std::filesystem::create_directories(dir.path() / "data");
    S_Instance::Reset();
    S_Instance::totalCoins = totalCoins;
    test::writeBytes(dir.path() / "data/tavrune.qsv", save::encode(PlayerData()));
    test::writeFile(dir.path() / "input.txt", script);
    Played p;
    p.outcome = test::runTavrune(dir, {"--headless", "--frames", std::to_string(frames), "--scene", "Menu", "--input",
                                       (dir.path() / "input.txt").string(), "--dump-state"});
    if (p.outcome.exitCode == 0) p.state = nlohmann::json::parse(p.outcome.out);
    return p;
}

std::string at(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

TEST(RevivePath, DiePayAndRunOnWithThePriceDoubledTwice) {
    test::TempDir dir;
    Played life = play(dir, 0, at(1, "click PlayButton"), kDead);
    ASSERT_EQ(life.outcome.exitCode, 0) << life.outcome.err;
    const int coinsALife = life.state["Coins"];
    const std::string script = at(1, "click PlayButton") + at(kDead, "click PayButton") +
                               at(kDead + 1, "click PayButton") + at(2 * kDead, "click PayButton");
    Played p = play(dir, 500, script, 2 * kDead + 5);
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.err;
    EXPECT_EQ(p.state["scene"], "Scene_N");
    EXPECT_GT(coinsALife, 0);
    EXPECT_EQ(p.state["totalCoins"], 500 - 50 - 100 + 2 * coinsALife) << "two lives' coins";
    EXPECT_EQ(p.state["coinPrice"], 200);
    EXPECT_EQ(p.state["PlayerSpeed"], 10.0);
    EXPECT_EQ(p.state["numParties"], 1);
    EXPECT_GT(p.state["Score"].get<int>(), 0);

    // The payment is not saved: the file still holds the balance the menu loaded.
    std::optional<PlayerData> saved = save::decode(test::readBytes(dir.path() / "data/tavrune.qsv")).record;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->totalCoins, 500);
}

TEST(RevivePath, WithoutTheCoinsPayingLeavesTheScreenOpen) {
    test::TempDir dir;
    Played p = play(dir, 0, at(1, "click PlayButton") + at(kDead, "click PayButton"), kDead + 5);
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.err;
    ASSERT_LT(p.state["Coins"].get<int>(), 50);
    EXPECT_EQ(p.state["totalCoins"], p.state["Coins"]);
    EXPECT_EQ(p.state["coinPrice"], 50);
    EXPECT_EQ(p.state["PlayerSpeed"], 0.0);
    EXPECT_EQ(p.state["timeScale"], 0.0);
}

TEST(RevivePath, DieSkipAndTheRunIsFoldedIntoTheSaveAndTheMenu) {
    test::TempDir dir;
    Played dead = play(dir, 20, at(1, "click PlayButton"), kDead);
    ASSERT_EQ(dead.outcome.exitCode, 0) << dead.outcome.err;
    const int score = dead.state["Score"];
    ASSERT_GT(score, 0);

    Played p = play(dir, 20, at(1, "click PlayButton") + at(kDead, "click SkipButton"), kDead + 3);
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.err;
    EXPECT_EQ(p.state["scene"], "Menu");
    EXPECT_EQ(p.state["timeScale"], 1.0);
    EXPECT_EQ(p.state["bestScore"], score);
    EXPECT_EQ(p.state["averageScore"], score);

    // The save holds the same, for the game's own reader and for `tavrune save show`.
    test::Outcome shown = test::runTavrune(dir, {"save", "show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    nlohmann::json file = nlohmann::json::parse(shown.out);
    EXPECT_EQ(file["bestScore"], score);
    EXPECT_EQ(file["averageScore"], score);
    EXPECT_EQ(file["numParties"], 1);
    EXPECT_EQ(file["totalCoins"], 20 + dead.state["Coins"].get<int>());
    EXPECT_EQ(file["numTaps"], p.state["numTaps"]);
}

TEST(RevivePath, LosingFocusDuringARunPausesAndNothingMovesWhileAway) {
    test::TempDir dir;
    const std::string script = at(1, "click PlayButton") + at(30, "focus-lost");
    Played early = play(dir, 0, script, 40);
    Played late = play(dir, 0, script, 90);
    ASSERT_EQ(early.outcome.exitCode, 0) << early.outcome.err;
    ASSERT_EQ(late.outcome.exitCode, 0) << late.outcome.err;
    EXPECT_EQ(late.state["PlayerSpeed"], 0.0);
    EXPECT_EQ(late.state["UI_Pause_ref"], "UI_PauseMenu");
    EXPECT_EQ(late.state["character"], early.state["character"]);
    EXPECT_EQ(late.state["Score"], early.state["Score"]);
    EXPECT_EQ(late.state["StockedTimeScale"], early.state["StockedTimeScale"]);

    // Back again: still paused until the player resumes, then the run goes on.
    Played back = play(dir, 0, script + at(60, "focus-gained") + at(70, "click ResumeButton"), 90);
    ASSERT_EQ(back.outcome.exitCode, 0) << back.outcome.err;
    EXPECT_EQ(back.state["PlayerSpeed"], 10.0);
    EXPECT_GT(back.state["Score"].get<int>(), early.state["Score"].get<int>());
}

TEST(RevivePath, TheBackKeyPausesAndResumesARun) {
    test::TempDir dir;
    Played paused = play(dir, 0, at(1, "click PlayButton") + at(20, "back"), 30);
    ASSERT_EQ(paused.outcome.exitCode, 0) << paused.outcome.err;
    EXPECT_EQ(paused.state["PlayerSpeed"], 0.0);
    EXPECT_EQ(paused.state["UI_Pause_ref"], "UI_PauseMenu");
    Played resumed = play(dir, 0, at(1, "click PlayButton") + at(20, "back") + at(25, "back"), 30);
    ASSERT_EQ(resumed.outcome.exitCode, 0) << resumed.outcome.err;
    EXPECT_EQ(resumed.state["PlayerSpeed"], 10.0);
}

} // namespace

namespace {

// The video path, as a player takes it: the revive screen initialises the ad service when it
// opens (0.5 s); a press then loads (0.5 s) and shows the five-second video.
constexpr int kVideoPress = kDead + 20;
constexpr int kVideoOver = kVideoPress + 15 + 150 + 10;

TEST(RevivePath, DieWatchTheVideoReviveDieAgainAndTheOfferHasNoVideo) {
    test::TempDir dir;
    Played p = play(dir, 0, at(1, "click PlayButton") + at(kVideoPress, "click AdButton"), kVideoOver + kDead);
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.err;
    EXPECT_EQ(p.state["scene"], "Scene_N");
    EXPECT_EQ(p.state["adWatched"], true);
    EXPECT_EQ(p.state["PlayerSpeed"], 0.0) << "died again";
    EXPECT_EQ(p.state["objects"]["UI_Revive_NoAd"], 1);
    EXPECT_EQ(p.state["objects"].count("UI_Revive"), 0u);
    EXPECT_EQ(p.state["objects"].count("UI_RewardedVideo"), 0u);
    EXPECT_EQ(p.state["numParties"], 1) << "a revive is the same run";
}

TEST(RevivePath, ASkippedVideoEndsTheRun) {
    test::TempDir dir;
    const std::string script =
        at(1, "click PlayButton") + at(kVideoPress, "click AdButton") + at(kVideoPress + 40, "click VideoSkipButton");
    Played p = play(dir, 0, script, kVideoPress + 60);
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.err;
    EXPECT_EQ(p.state["scene"], "Menu");
    EXPECT_EQ(p.state["adWatched"], false);
    EXPECT_GT(p.state["bestScore"].get<int>(), 0);
    EXPECT_EQ(p.state["objects"].count("UI_RewardedVideo"), 0u);
}

} // namespace
