// The "online" game-services mode with the service away: runs still go to the local boards
// first, each is queued for the online boards with the session's recording, and the
// leaderboard screen shows the local boards marked offline.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/replay/Replay.h"
#include "engine/platform/replay/ReplayWriter.h"
#include "engine/ui/Text.h"
#include "game/services/BoardsProtocol.h"
#include "game/services/Leaderboards.h"
#include "game/services/OnlineBoards.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/state/S_Instance.h"
#include "tests/game/services/ServicesWorld.h"
#include "tests/support/Program.h"

namespace {
// Runs the services in "online" mode against an address that refuses connections, so whatever is
// meant for the online boards stays in the queue on disk. A run passes through ReportScore to the
// local store and, when the session has a recording, to a signed item in the submission queue. The
// fixture opens that recording before the services start, since startSession needs it. The tests
// then open the store and the queue folder themselves to see what was written. The last test uses
// a world of its own in "local" mode for comparison.
struct OnlineMode : ::testing::Test {
    void SetUp() override {
        S_Instance::Reset();
        w.settings.profileName = "Ada";
        w.settings.gameServicesMode = "online";
        // Port 1 on the loopback: refused at once.
        w.settings.boardsAddress = "http://127.0.0.1:1";
        eng::Replay header;
        header.set("seed", "7");
        ASSERT_EQ(recording.open((dataDir() / "session.replay.tmp").string(), header), "");
        // Puts the recording at frame 40, the number that comes back below in the "end 40" line
        // and in the parsed frame count.
        recording.frameDone(40, 1.0 / 30.0);
    }
    void TearDown() override { S_Instance::Reset(); }

    // With `online` true the session is started with the recording. With false the same mode is
    // started without one, which stands for a session being played back.
    void startUp(bool online = true) {
        if (online) return w.startSession(recording);
        w.start();
        createGameServicesStartup(w.engine());
        w.runSettled(w.framesFor(1));
    }
    std::filesystem::path dataDir() { return w.engine().config().dataDir; }

    test::ServicesWorld w;
    eng::ReplayWriter recording;
};
} // namespace

TEST_F(OnlineMode, ARunGoesToTheLocalBoardsAndIntoTheQueueSignedWithTheSessionsRecording) {
    startUp();
    ASSERT_NE(w.services->online(), nullptr);
    ReportScore(w.engine(), 300, false);
    ReportScore(w.engine(), 0, true);
    w.runSettled(2);
    // The online side does its work outside the frames, so the queue folder is read only after
    // that work has come to rest.
    w.services->online()->waitIdle();

    ASSERT_EQ(w.services->reportedRuns().size(), 2u);
    EXPECT_EQ(w.services->reportedRuns()[0].score, 300);
    EXPECT_FALSE(w.services->reportedRuns()[0].pro);
    EXPECT_TRUE(w.services->reportedRuns()[1].pro);

    ScoreStore store(w.games().databasePath());
    ScoreStore::Board local;
    ASSERT_TRUE(store.read(w.settings.leaderboardNormal, "Ada", local).ok());
    EXPECT_EQ(local.best, 300);

    SubmissionQueue queue(dataDir().string());
    // Both runs are still waiting because the service refused them; a failed submission must not
    // remove its item.
    ASSERT_EQ(queue.waiting().size(), 2u);
    std::string error;
    std::optional<SubmissionQueue::Item> item = queue.read(queue.waiting()[0], error);
    ASSERT_TRUE(item) << error;
    nlohmann::json body = nlohmann::json::parse(item->body);
    EXPECT_EQ(body["board"], "normal");
    EXPECT_EQ(body["score"], 300);
    EXPECT_EQ(body["name"], "Ada");
    // The session so far, closed at the run's frame: it reads as a whole recording.
    const std::string sent = body["recording"];
    // The file on disk is still open and has no end line. The queued copy gets one added, and the
    // recording itself stays as it was.
    EXPECT_EQ(sent, test::readFile(recording.path()) + "end 40\n");
    eng::Replay played;
    std::string why;
    ASSERT_TRUE(played.parse(sent, why)) << why;
    EXPECT_EQ(played.frames, 40u);
    EXPECT_EQ(*played.find("seed"), "7");
    EXPECT_EQ(body["player"], w.services->online()->playerId());
    // The signature covers the exact bytes of the body, so the stored text is checked and not the
    // parsed JSON, which could be written out differently.
    EXPECT_TRUE(boards::verify(body["player"], item->body, item->signature));
    // The second item is the second run, so the queue lists the runs in the order they were
    // reported.
    EXPECT_EQ(nlohmann::json::parse(queue.read(queue.waiting()[1], error)->body)["board"], "pro");

    // The service being away is said once, not at every retry.
    w.runSettled(2);
    EXPECT_EQ(w.linesWith("the service cannot take scores now").size(), 1u);
}

TEST_F(OnlineMode, TheScreenShowsTheLocalBoardsMarkedOfflineWhenTheServiceIsAway) {
    startUp();
    ReportScore(w.engine(), 450, false);
    w.runSettled(2);
    S_LeaderboardScreen* screen = w.showLeaderboards();
    ASSERT_NE(screen, nullptr);
    S_LeaderboardScreen& s = *screen;
    EXPECT_EQ(s.Title->text(), "Leaderboards (offline)");
    // Twelve characters cover "1. Ada   450" and leave out the date after it, which depends on the
    // day of the run.
    EXPECT_EQ(s.NormalRows[0]->text().substr(0, 12), "1. Ada   450");
    EXPECT_EQ(s.NormalBest->text(), "Ada: best 450, rank 1");
}

TEST_F(OnlineMode, APlayedBackSessionNeitherMakesAPlayerNorQueuesAnything) {
    startUp(false);
    // The mode is still "online" here; without a session recording there is no online client at
    // all.
    EXPECT_EQ(w.services->online(), nullptr);
    ReportScore(w.engine(), 300, false);
    w.runSettled(2);
    // The run is still noted among the reported runs, so the absence of the key and of the queue
    // folder below is not due to the report being lost.
    EXPECT_EQ(w.services->reportedRuns().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "boards-player.key"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / SubmissionQueue::kFolder));
}

// The reverse of the played-back case: a session is started with a recording, but the mode is
// "local", so no online client or player key is made and the title carries no offline mark.
TEST(LocalMode, MakesNoPlayerKeyAndKeepsTheScreensTitle) {
    S_Instance::Reset();
    test::ServicesWorld w;
    w.settings.gameServicesMode = "local";
    eng::ReplayWriter recording;
    w.startSession(recording);
    EXPECT_EQ(w.services->online(), nullptr);
    S_LeaderboardScreen* screen = w.showLeaderboards();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Title->text(), "Leaderboards");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(w.engine().config().dataDir) / "boards-player.key"));
    S_Instance::Reset();
}
