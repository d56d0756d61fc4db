// The score service with every verifier held and its queue full: the next submission is
// answered at once with 503 busy, nothing of it is stored, and the held ones are accepted
// when let go. The verifiers are held by a stand-in game program that blocks on a fifo this
// test controls, so nothing here depends on how fast anything runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include <nlohmann/json.hpp>

#include "tests/server/BoardsWorld.h"

namespace {
namespace fs = std::filesystem;

// A game program that plays recordings only when let go: each playback first says "started"
// on one fifo, then waits until the test opens and closes the other. Anything else (the
// service's probe at start) runs the game at once.
class HeldGame {
public:
    explicit HeldGame(const fs::path& dir) : started_(dir / "started"), gate_(dir / "gate"), released_(dir / "released") {
        if (::mkfifo(started_.c_str(), 0600) != 0 || ::mkfifo(gate_.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the fifos in " + dir.string());
        program_ = dir / "held-tavrune";
        std::ofstream(program_) << "#!/bin/sh\n"
                                   "case \" $* \" in *\" --replay \"*)\n"
                                   "  if [ ! -e '" << released_.string() << "' ]; then\n"
                                   "    echo started > '" << started_.string() << "'\n"
                                   "    cat '" << gate_.string() << "' > /dev/null\n"
                                   "  fi ;;\n"
                                   "esac\n"
                                   "exec '" TAVRUNE_BINARY "' \"$@\"\n";
        fs::permissions(program_, fs::perms::owner_all);
    }
    // Lets every playback go from now on, so that the service can stop whatever happened.
    void releaseAll() const {
        std::ofstream(released_) << "\n";
        for (int i = 0; i < 8; ++i) {
            int fd = ::open(started_.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            fd = ::open(gate_.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    }
    const fs::path& program() const { return program_; }

    // Blocks until the next playback has started and waits at the gate.
    void awaitStarted() const {
        std::ifstream in(started_);
        std::string word;
        in >> word;
    }
    // Lets the waiting playback go (blocks until one waits).
    void release() const {
        const int fd = ::open(gate_.c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
    }

private:
    fs::path started_, gate_, released_, program_;
};

int waitingInQueue(const std::string& address) {
    BoardsClient::Answer a = BoardsClient(address).get("/v1/health");
    return a.status == 200 ? nlohmann::json::parse(a.body)["waiting"].get<int>() : -1;
}
} // namespace

TEST(BoardsBusy, AFullVerificationQueueAnswersBusyAtOnceStoresNothingAndTheHeldSubmissionsAreAcceptedAfter) {
    test::TempDir dir;
    test::BoardsDatabase db;
    HeldGame game(dir.path());
    boards::ServiceConfig config;
    config.verifiers = 1;
    config.queue = 2;
    config.verifier.game = game.program().string();
    test::ServiceInProcess service(db, dir, config);
    struct Unhold {
        const HeldGame& game;
        ~Unhold() { game.releaseAll(); }
    } unhold{game};
    const PlayerKey ada = test::newPlayer();
    // Four different runs: the same run twice would be refused as already submitted.
    std::vector<test::Posted> posted;
    for (int k = 0; k < 4; ++k) {
        test::PlayedRun run = test::plainRun(400 + k);
        posted.push_back(test::submission(ada, "normal", run.score, run.recording, "Ada"));
    }
    auto send = [&](const test::Posted& p) {
        return std::async(std::launch::async, [&service, p] {
            return BoardsClient(service.address()).post("/v1/scores", p.body, p.signature);
        });
    };

    // The one verifier takes the first and is held; the next two fill the queue.
    std::future<BoardsClient::Answer> first = send(posted[0]);
    game.awaitStarted();
    std::future<BoardsClient::Answer> second = send(posted[1]), third = send(posted[2]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitingInQueue(service.address()) != 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(waitingInQueue(service.address()), 2);

    BoardsClient::Answer busy = BoardsClient(service.address()).post("/v1/scores", posted[3].body, posted[3].signature);
    EXPECT_EQ(busy.status, 503) << busy.body;
    EXPECT_EQ(busy.reason(), "busy");
    EXPECT_EQ(nlohmann::json::parse(busy.body)["status"], "error");
    EXPECT_NE(busy.message().find("verifying as many runs as it can"), std::string::npos) << busy.body;
    EXPECT_EQ(busy.retryAfter, 2);
    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 0);
    EXPECT_EQ(waitingInQueue(service.address()), 2);

    // Let them go one by one, in the order they were queued.
    game.release();
    game.awaitStarted();
    game.release();
    game.awaitStarted();
    game.release();
    std::vector<int> statuses;
    for (auto* f : {&first, &second, &third}) {
        BoardsClient::Answer a = f->get();
        statuses.push_back(a.status);
        EXPECT_EQ(nlohmann::json::parse(a.body)["status"], "accepted") << a.body;
    }
    EXPECT_EQ(statuses, (std::vector<int>{201, 201, 201}));
    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 3);
    EXPECT_EQ(db.count("SELECT count(*) FROM scores WHERE submission_id = '" + posted[3].id + "'"), 0);
    EXPECT_EQ(waitingInQueue(service.address()), 0);

    // The busy one, sent again now that there is room, is played and accepted.
    std::future<BoardsClient::Answer> again = send(posted[3]);
    game.awaitStarted();
    game.release();
    EXPECT_EQ(again.get().status, 201);
    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 4);
}
