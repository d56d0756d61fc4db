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

namespace {

// Losing the focus while the revive video plays pauses the video with the game; back again,
// it plays to its end and revives, as it would have without the interruption.
TEST(RevivePath, LosingFocusDuringTheVideoPausesItAndItRevivesWhenThePlayerIsBack) {
    test::TempDir dir;
    const std::string script = at(1, "click PlayButton") + at(kVideoPress, "click AdButton") +
                               at(kVideoPress + 60, "focus-lost") + at(kVideoPress + 400, "focus-gained");
    Played away = play(dir, 0, script, kVideoPress + 390);
    ASSERT_EQ(away.outcome.exitCode, 0) << away.outcome.err;
    EXPECT_EQ(away.state["scene"], "Scene_N");
    EXPECT_EQ(away.state["objects"]["UI_RewardedVideo"], 1);
    EXPECT_EQ(away.state["objects"]["UI_Revive"], 1);
    EXPECT_EQ(away.state["bestScore"], 0) << "the run did not end";

    Played back = play(dir, 0, script, kVideoPress + 400 + kVideoOver - kVideoPress);
    ASSERT_EQ(back.outcome.exitCode, 0) << back.outcome.err;
    EXPECT_EQ(back.state["scene"], "Scene_N");
    EXPECT_EQ(back.state["adWatched"], true);
    EXPECT_EQ(back.state["PlayerSpeed"], 10.0);
    EXPECT_EQ(back.state["objects"].count("UI_RewardedVideo"), 0u);
    EXPECT_EQ(back.state["bestScore"], 0);
}

// A press on the pause button in the first frame of a scene (a run's start, the scene a
// revive reloads) comes before the controllers' start-up set-up, which sets the run going:
// the menu still holds the run stopped, and nothing scores behind it.
TEST(RevivePath, APauseInTheFirstFrameOfASceneHoldsTheRun) {
    const struct {
        const char* name;
        std::string script;
        int pausedAt;
    } cases[] = {
        {"the first frame of a run", at(1, "click PlayButton") + at(2, "click PauseButton"), 2},
        {"the first frame after a revive",
         at(1, "click PlayButton") + at(kDead, "click PayButton") + at(kDead + 1, "click PauseButton"), kDead + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Played soon = play(dir, 100, c.script, c.pausedAt + 1);
        Played later = play(dir, 100, c.script, c.pausedAt + 90);
        ASSERT_EQ(soon.outcome.exitCode, 0) << soon.outcome.err;
        ASSERT_EQ(later.outcome.exitCode, 0) << later.outcome.err;
        EXPECT_EQ(soon.state["scene"], "Scene_N");
        EXPECT_EQ(later.state["objects"]["UI_PauseMenu"], 1);
        EXPECT_EQ(later.state["PlayerSpeed"], 0.0);
        EXPECT_EQ(later.state["Score"], soon.state["Score"]);
        EXPECT_EQ(later.state["character"]["x"], soon.state["character"]["x"]);
    }
}

// A click on resume is the player's answer to the menu, not a touch of the run: the run goes
// on exactly as after the back key, which resumes without a touch, in every mode's way of
// answering a touch (a jump, a gravity flip, the switch cubes). A tap of the run in that
// frame is seen, so the comparison can tell.
TEST(RevivePath, AClickOnResumeIsNoTouchOfTheRun) {
    for (const char* scene : {"Scene_N", "Scene_G", "Scene_F"}) {
        SCOPED_TRACE(scene);
        test::TempDir dir;
        auto run = [&](const std::string& resume) {
            test::writeFile(dir.path() / "input.txt", at(40, "click PauseButton") + resume);
            test::Outcome o = test::runTavrune(dir, {"--headless", "--frames", "56", "--scene", scene, "--input",
                                                     (dir.path() / "input.txt").string(), "--dump-state"});
            EXPECT_EQ(o.exitCode, 0) << o.err;
            return o.exitCode == 0 ? nlohmann::json::parse(o.out) : nlohmann::json();
        };
        nlohmann::json clicked = run(at(50, "click ResumeButton"));
        nlohmann::json backed = run(at(50, "back"));
        nlohmann::json tapped = run(at(50, "back") + at(50, "down") + at(50, "up"));
        EXPECT_EQ(clicked["PlayerSpeed"], 10.0);
        EXPECT_EQ(clicked["objects"].count("UI_PauseMenu"), 0u);
        EXPECT_EQ(clicked["character"], backed["character"]);
        EXPECT_EQ(clicked["numTaps"], backed["numTaps"].get<int>() + 1) << "the click is a tap all the same";
        if (std::string(scene) != "Scene_F") {
            EXPECT_NE(tapped["character"], backed["character"]);
        }
    }
}

// The back key acts on the screen on top only: it closes the leaderboards and leaves the More
// screen beneath; during the coins video it does what skip does and the shop stays.
TEST(RevivePath, TheBackKeyActsOnTheScreenOnTopOnly) {
    const struct {
        const char* name;
        std::string script;
        int frames;
        std::vector<std::string> present, gone;
        int totalCoins;
    } cases[] = {
        {"the leaderboards over More",
         at(1, "click MoreButton") + at(10, "click LeaderboardButton") + at(40, "back"), 45, {"UI_More"},
         {"UI_Leaderboard", "UI_Menu"}, 0},
        {"the coins video over the shop",
         at(1, "click MoreButton") + at(10, "click ShopButton") + at(60, "click VideoButton") + at(100, "back"), 110,
         {"UI_ShopScreen"}, {"UI_RewardedVideo", "UI_More"}, 0},
        {"the coins video watched to its end",
         at(1, "click MoreButton") + at(10, "click ShopButton") + at(60, "click VideoButton"), 260, {"UI_ShopScreen"},
         {"UI_RewardedVideo"}, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Played p = play(dir, 0, c.script, c.frames);
        ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.err;
        for (const std::string& name : c.present) EXPECT_EQ(p.state["objects"][name], 1) << name;
        for (const std::string& name : c.gone) EXPECT_EQ(p.state["objects"].count(name), 0u) << name;
        EXPECT_EQ(p.state["totalCoins"], c.totalCoins);
    }
}

// A scripted click is a finger's tap at the button's place: the tap counter counts it, and a
// panel drawn over the button takes it instead.
TEST(RevivePath, AScriptedClickIsATapWhereTheButtonIsDrawn) {
    test::TempDir dir;
    Played p = play(dir, 0, at(1, "click MoreButton") + at(10, "click LeaderboardButton") + at(40, "click BackButton"),
                    45);
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.err;
    EXPECT_EQ(p.state["numTaps"], 3);
    EXPECT_EQ(p.state["objects"]["UI_More"], 1) << "the leaderboards shield More's back button";
    EXPECT_EQ(p.state["objects"]["UI_Leaderboard"], 1);
    EXPECT_NE(p.outcome.err.find("click \"BackButton\": something drawn over it took the press"), std::string::npos)
        << p.outcome.err;
}

} // namespace
