// The score service when things break under it: the service killed in the middle of a burst
// of submissions, and the database restarted while it serves.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>

#include "game/services/BoardsProtocol.h"
#include "tests/server/BoardsWorld.h"

namespace {
// Checks that no accepted submission is lost or stored twice when the score service or its
// database goes down. send posts a whole burst in parallel and keeps each answer beside its
// submission. The first test kills the service from inside that call, then sends the same burst to
// a second service on the same database. The second test restarts the database under a running
// service while readers tally their answers.
constexpr int kBurst = 24;

struct Burst {
    std::vector<test::Posted> posted;
    std::vector<BoardsClient::Answer> answers;
};

// Every submission at once, one thread each; `onFirstAccepted` runs once, on the thread that
// saw the first acceptance.
void send(Burst& b, const std::string& address, const std::function<void()>& onFirstAccepted = {}) {
    // Sized before the threads start, so that each writes its own element and no lock is needed.
    // It also clears the answers of an earlier send of the same burst.
    b.answers.assign(b.posted.size(), {});
    std::once_flag once;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < b.posted.size(); ++i)
        threads.emplace_back([&, i] {
            b.answers[i] = BoardsClient(address).post("/v1/scores", b.posted[i].body, b.posted[i].signature);
            if (b.answers[i].status == 201 && onFirstAccepted) std::call_once(once, onFirstAccepted);
        });
    for (std::thread& t : threads) t.join();
}
} // namespace

TEST(BoardsDurability, AfterASigkillMidBurstEveryAcceptedSubmissionIsThereOnce) {
    test::TempDir dir;
    test::BoardsDatabase db;
    std::vector<std::future<test::PlayedRun>> runs;
    // Each k skips at another frame, since a second copy of one recording would be refused as
    // already submitted.
    for (int k = 0; k < kBurst; ++k) runs.push_back(std::async(std::launch::async, [k] { return test::plainRun(400 + k); }));
    Burst burst;
    const PlayerKey ada = test::newPlayer();
    for (auto& r : runs) {
        test::PlayedRun run = r.get();
        burst.posted.push_back(test::submission(ada, "normal", run.score, run.recording, "Ada"));
    }
    // The whole burst comes from one player, so the player's limits are raised far above 24 to
    // keep 429 out of the answers.
    const std::vector<std::string> fast = {"--verifiers", "3", "--player-rate", "100000", "--player-burst", "1000"};
    {
        test::ServiceProgram service(db, dir.path() / "first", fast);
        send(burst, service.address(), [&] { service.kill9(); });
    }
    std::set<std::string> accepted;
    for (size_t i = 0; i < burst.posted.size(); ++i)
        if (burst.answers[i].status == 201 || burst.answers[i].status == 200) accepted.insert(burst.posted[i].id);
    ASSERT_GE(accepted.size(), 1u);
    for (const std::string& id : accepted)
        EXPECT_EQ(db.count("SELECT count(*) FROM scores WHERE submission_id = '" + id + "'"), 1) << id;
    const int64_t before = db.count("SELECT count(*) FROM scores");
    // More rows than acceptances is allowed: the kill can fall after a row is stored and before
    // its answer gets out.
    EXPECT_GE(before, static_cast<int64_t>(accepted.size()));
    EXPECT_LT(before, kBurst) << "the kill came after the burst; nothing was tested";

    // The game sends again whatever got no answer; here, all of them.
    test::ServiceProgram restarted(db, dir.path() / "second", fast);
    send(burst, restarted.address());
    int fresh = 0, repeated = 0;
    for (size_t i = 0; i < burst.posted.size(); ++i) {
        const int status = burst.answers[i].status;
        EXPECT_TRUE(status == 201 || status == 200) << status << " " << burst.answers[i].body;
        fresh += status == 201;
        repeated += status == 200;
        if (accepted.count(burst.posted[i].id)) EXPECT_EQ(status, 200) << "accepted before the kill, so a repeat";
    }
    // What was stored before the kill decides the split: with 5 rows there, the second round gives
    // 5 answers of 200 and 19 of 201.
    EXPECT_EQ(repeated, before);
    EXPECT_EQ(fresh, kBurst - before);
    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), kBurst);
    EXPECT_EQ(db.count("SELECT count(DISTINCT submission_id) FROM scores"), kBurst);
}

TEST(BoardsDurability, TheServiceRecoversFromADatabaseRestartWithoutOneOfItsOwn) {
    test::TempDir dir;
    // A cluster of its own: the suite's serves the other tests meanwhile.
    test::OwnCluster cluster(std::string(TAVRUNE_BOARDS_TEST_DB) + "-restart-" + boards::toHex(boards::randomBytes(4)));
    // Declared after the cluster and before the service, so that at the end the service stops
    // first, the database is dropped next and the cluster goes last.
    test::BoardsDatabase db(cluster.conninfo());
    test::ServiceInProcess service(db, dir);
    const test::PlayedRun first = test::plainRun(), second = test::plainRun(401);
    const PlayerKey ada = test::newPlayer();
    BoardsClient client(service.address());
    auto postRun = [&](const test::PlayedRun& run) {
        test::Posted p = test::submission(ada, "normal", run.score, run.recording, "Ada");
        return client.post("/v1/scores", p.body, p.signature);
    };
    ASSERT_EQ(postRun(first).status, 201);

    // Readers keep asking through the restart; every answer is the board or "unavailable".
    std::atomic<bool> stop{false};
    std::atomic<int> good{0}, away{0}, other{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            while (!stop) {
                BoardsClient::Answer a = client.get("/v1/boards/normal?top=10");
                (a.status == 200 ? good : a.status == 503 && a.reason() == "unavailable" ? away : other)++;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    cluster.restart();
    // Read once the restart has returned, so a higher count later means that a board was served by
    // the restarted database.
    const int goodBefore = good;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(other, 0);
    EXPECT_GT(good, goodBefore) << "no read was answered after the restart";

    BoardsClient::Answer after = postRun(second);
    EXPECT_EQ(after.status, 201) << after.body;
    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 2);
}
