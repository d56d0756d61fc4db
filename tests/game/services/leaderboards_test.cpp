// The game's side of the leaderboards: the start-up set-up, the end-of-run report and the
// More screen's leaderboard button, against the local client and its SQLite store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/services/Leaderboards.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/services/ScoreStore.h"
#include "game/state/S_Instance.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

// Drives the leaderboards through a whole ServicesWorld. Scores go in through ReportRunScore or
// the social service, and are checked either by opening the store's database directly or by
// reading the texts on the screen. startUp comes before the reports, because it picks the mode and
// lets the sign-in finish. Reports, board reads and the sign-in answer in later frames, so the
// tests run settled frames before looking at a result. S_Instance is static state shared between
// tests, so it is reset before and after each one.
struct Leaderboards : ::testing::Test {
    void SetUp() override {
        S_Instance::Reset();
        w.settings.profileName = "Ada";
    }
    void TearDown() override { S_Instance::Reset(); }

    // Services in `mode`, set up as at start-up, with the sign-in settled.
    void startUp(const std::string& mode = "local") {
        w.settings.gameServicesMode = mode;
        w.start();
        createGameServicesStartup(w.engine());
        w.runSettled(w.framesFor(1));
    }
    // Waits for the client's store work to finish, then opens a second ScoreStore on the same
    // file, so the result is what was really written. "Ada" matches the profile name set in SetUp,
    // which makes best and rank hers.
    ScoreStore::Board board(const std::string& id) {
        w.games().waitForStore();
        ScoreStore store(w.games().databasePath());
        ScoreStore::Board b;
        EXPECT_TRUE(store.read(id, "Ada", b).ok());
        return b;
    }
    std::vector<int64_t> scores(const std::string& id) {
        std::vector<int64_t> out;
        for (const auto& e : board(id).top) out.push_back(e.score);
        return out;
    }
    // Null means the screen is not open, so tests use this both to reach the screen and to check
    // that it has gone.
    S_LeaderboardScreen* screen() {
        eng::GameObject* o = w.engine().find("UI_Leaderboard");
        return o ? o->getComponent<S_LeaderboardScreen>() : nullptr;
    }

    test::ServicesWorld w;
};

TEST_F(Leaderboards, StartUpSignsInOnceAndSurvivesSceneLoads) {
    startUp();
    EXPECT_TRUE(w.games().isAuthenticated());
    EXPECT_EQ(w.games().signInAttempts(), 1);
    // The set-up object has to outlive the scene it was made in, so it is looked up again after
    // another scene has replaced the first.
    ASSERT_EQ(w.engine().loadSceneNow("Scene_N"), "");
    EXPECT_NE(w.engine().find("GooglePlayInitialization"), nullptr);
    EXPECT_TRUE(w.linesWith("game services:").empty()) << "debug logging is off";
}

TEST_F(Leaderboards, StartUpSignedOutPlaysOnSignedOut) {
    startUp("signed-out");
    EXPECT_FALSE(w.games().isAuthenticated());
    // Being signed out does not skip the sign-in: one attempt is made, fails, and leaves no
    // leaderboard line in the log.
    EXPECT_EQ(w.games().signInAttempts(), 1);
    EXPECT_TRUE(w.linesWith("leaderboard").empty());
}

TEST_F(Leaderboards, ARunReportsItsScoreToTheBoardOfItsModeOnly) {
    startUp();
    const std::string normal = w.settings.leaderboardNormal, pro = w.settings.leaderboardPro;
    struct Run {
        bool promod;
        int score;
    };
    // Zero is reported; a score below the best is reported as it is.
    for (Run r : {Run{true, 1200}, Run{false, 500}, Run{false, 0}, Run{true, 300}, Run{false, 70}}) {
        S_Instance::promod = r.promod;
        S_Instance::Score = r.score;
        // Higher than every score in the list, so a report that sent the best score, or that
        // skipped runs below it, would change the boards checked below.
        S_Instance::bestScore = 5000;
        ReportRunScore(w.engine());
    }
    w.runSettled(3);
    EXPECT_EQ(scores(pro), (std::vector<int64_t>{1200, 300}));
    // The normal runs were reported as 500, 0, 70 and come back as 500, 70, 0: the order is by
    // score, not by arrival.
    EXPECT_EQ(scores(normal), (std::vector<int64_t>{500, 70, 0}));
}

TEST_F(Leaderboards, AReportCompletesInALaterFrameAndSignedOutReportsFail) {
    startUp("signed-out");
    std::vector<bool> results;
    w.services->social().reportScore(10, w.settings.leaderboardNormal, [&](bool ok) { results.push_back(ok); });
    // Still empty straight after the call: the callback must not run inside reportScore, even when
    // the report is bound to fail.
    EXPECT_TRUE(results.empty());
    w.runSettled(2);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_TRUE(scores(w.settings.leaderboardNormal).empty());
}

TEST_F(Leaderboards, TheButtonWhileSignedInShowsTheScreenWithoutSigningIn) {
    startUp();
    ShowLeaderboards(w.engine());
    EXPECT_NE(screen(), nullptr);
    EXPECT_EQ(w.games().signInAttempts(), 1);
}

TEST_F(Leaderboards, TheButtonWhileSignedOutSignsInFirstAndShowsTheScreenEvenWhenThatFails) {
    for (const char* mode : {"local", "signed-out"}) {
        SCOPED_TRACE(mode);
        test::ServicesWorld world;
        world.settings.gameServicesMode = mode;
        world.start();
        // Set up by hand without createGameServicesStartup, so no sign-in has been tried yet and
        // the one attempt counted below comes from the button.
        world.games().initialize({});
        world.games().activate();
        ShowLeaderboards(world.engine());
        EXPECT_EQ(world.games().signInAttempts(), 1);
        EXPECT_EQ(world.engine().find("UI_Leaderboard"), nullptr) << "not before the sign-in answers";
        world.runSettled(world.framesFor(1));
        EXPECT_NE(world.engine().find("UI_Leaderboard"), nullptr);
        EXPECT_EQ(world.games().isAuthenticated(), std::string(mode) == "local");
    }
}

TEST_F(Leaderboards, TheScreenShowsBothBoardsTopTenWithDatesBestAndRank) {
    startUp();
    // Twelve scores, 100 to 1200, for ten rows: row one holds 1200, row ten holds 300, and 200 and
    // 100 fall off the end.
    for (int i = 1; i <= 12; ++i)
        w.services->social().reportScore(i * 100, w.settings.leaderboardNormal, [](bool) {});
    w.services->social().reportScore(0, w.settings.leaderboardPro, [](bool) {});
    w.runSettled(2);
    ShowLeaderboards(w.engine());
    ASSERT_NE(screen(), nullptr);
    // The screen opens before its boards have been read, so it shows a placeholder until the
    // frames below bring the answer.
    EXPECT_EQ(screen()->NormalBest->text(), "Loading...");
    w.runSettled(2);
    S_LeaderboardScreen& s = *screen();
    ASSERT_EQ(s.NormalRows.size(), 10u);
    ASSERT_EQ(s.ProRows.size(), 10u);
    // Taken from the stored entry and not from a clock in the test, so the expected rows match
    // whatever day the store wrote.
    const std::string today = board(w.settings.leaderboardNormal).top[0].date.substr(0, 10);
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(s.NormalRows[0]->text(), "1. Ada   1200   " + today);
    EXPECT_EQ(s.NormalRows[9]->text(), "10. Ada   300   " + today);
    EXPECT_EQ(s.NormalBest->text(), "Ada: best 1200, rank 1");
    EXPECT_EQ(s.ProRows[0]->text(), "1. Ada   0   " + today);
    // All ten rows exist even with one score on the board; the unused ones hold empty text. The
    // zero above is a real score with a rank, not a missing one.
    EXPECT_EQ(s.ProRows[1]->text(), "");
    EXPECT_EQ(s.ProBest->text(), "Ada: best 0, rank 1");
}

TEST_F(Leaderboards, TheScreenClosesByItsButtonOrTheBackKeyAndOpensOnce) {
    startUp();
    ShowLeaderboards(w.engine());
    ShowLeaderboards(w.engine());
    w.run(1);
    // Counted over all objects, because find would return one screen whether or not the second
    // call had made another.
    int open = 0;
    for (eng::GameObject* o : w.engine().allObjects()) open += o->name() == "UI_Leaderboard";
    EXPECT_EQ(open, 1);
    ASSERT_TRUE(w.engine().ui().click("CloseButton"));
    w.run(1);
    EXPECT_EQ(screen(), nullptr);

    ShowLeaderboards(w.engine());
    w.run(1);
    w.t.backend.pressBack();
    w.run(1);
    EXPECT_EQ(screen(), nullptr);
    w.runSettled(2);  // the boards arriving for a closed screen are dropped
}

} // namespace
