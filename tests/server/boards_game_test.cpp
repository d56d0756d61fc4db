// The game and the score service together: the game's own sessions in the "online" mode,
// `tavrune scores --online`, and the game's queue of submissions while the service is away.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/replay/ReplayWriter.h"
#include "game/services/BoardsProtocol.h"
#include "engine/ui/Text.h"
#include "game/services/Leaderboards.h"
#include "game/services/OnlineBoards.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/state/S_Instance.h"
#include "tests/game/services/ServicesWorld.h"
#include "tests/server/BoardsWorld.h"
#include "tests/support/Program.h"

namespace {

// Runs the game and its sender against a score service in this process, and checks that runs reach
// the online boards once. goOnline writes the settings that point a player's folder at a service,
// playSession plays a scripted session there, and sendQueue delivers what the session left on
// disk. That folder links the steps: sessions, sender and listing are separate runs that share its
// settings, key and queue. Two tests pick an unused port first, so that runs pile up before the
// service starts on it. The last test reads the leaderboard screen without starting the game
// program.
void goOnline(const test::TempDir& player, const std::string& address, const std::string& name) {
    test::writeFile(player.path() / "data/settings.json", nlohmann::json{{"gameServicesMode", "online"},
                                                                         {"boardsAddress", address},
                                                                         {"profileName", name}}
                                                              .dump());
}

// Each script line starts with the frame its touch falls on, so `frames` must reach past the last
// one or that touch is never played. The script is overwritten by the player's next session.
test::Outcome playSession(const test::TempDir& player, const std::string& script, int frames) {
    test::writeFile(player.path() / "input.txt", script);
    return test::runTavrune(player, {"--headless", "--frames", std::to_string(frames), "--scene", "Menu", "--input",
                                     (player.path() / "input.txt").string()});
}

// A port on 127.0.0.1 that nothing listens on now.
int closedPort() {
    // The port is left at 0 in the bind, which makes the system pick a free one; getsockname then
    // tells which. Closing the socket frees it again, so a connection there is refused until a
    // test starts its service on it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The line of `text` that starts with `prefix`, or "".
std::string line(const std::string& text, const std::string& prefix) {
    size_t at = text.find(prefix);
    // On a last line without a newline the inner find gives npos, and the huge count that results
    // is cut by substr to the end of the text.
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// Opens the queue afresh from the player's folder, so it counts what other processes have left on
// disk, not what an object in this test remembers.
size_t queued(const test::TempDir& player) { return SubmissionQueue((player.path() / "data").string()).waiting().size(); }

// What the game's sender does with the queue when the service answers, in one pass.
OnlineBoards::Pass sendQueue(const test::TempDir& player, const std::string& address) {
    std::vector<std::string> lines;
    return OnlineBoards::sendQueued(SubmissionQueue((player.path() / "data").string()), BoardsClient(address), lines);
}

// Every file and folder under `dir`, with each file's size and digest.
std::vector<std::string> snapshot(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        // Paths are taken relative to `dir`, and a folder gets a slash in place of size and
        // digest, so that an added or removed empty folder shows up too.
        std::string line = std::filesystem::relative(e.path(), dir).string();
        if (e.is_regular_file())
            line += " " + std::to_string(e.file_size()) + " " + boards::sha256Hex(test::readFile(e.path()));
        else
            line += "/";
        out.push_back(line);
    }
    // A directory is walked in no fixed order; without the sort two snapshots of the same files
    // could differ.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(BoardsGame, AHeadlessSessionsRunRanksOnlineAndABetterPlayerRanksAboveIt) {
    test::TempDir dir, ada, bea;
    test::BoardsDatabase db;
    test::ServiceInProcess service(db, dir);
    goOnline(ada, service.address(), "Ada");
    // The bell and the tab are there to be cleaned away: the board must show this name as "Bea
    // Bold", with one space.
    goOnline(bea, service.address(), "Bea\x07\t Bold");

    ASSERT_EQ(playSession(ada, "1 click PlayButton\n400 click SkipButton\n", 403).exitCode, 0);
    // The session ends three frames after its run: what it did not finish sending is in the
    // queue, and goes as the game's sender sends it.
    EXPECT_EQ(sendQueue(ada, service.address()).waiting, 0);
    test::Outcome first = test::runTavrune(ada, {"scores", "--online", "--board", "normal"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Name and score are looked for in the same row, so a 531 printed elsewhere in the listing
    // does not satisfy this.
    EXPECT_NE(line(first.out, "  1. Ada ").find(" 531  "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("best for Ada: 531, rank 1"), std::string::npos) << first.out;
    EXPECT_EQ(queued(ada), 0u);

    // The touch held from frame 170 to 185 is the jump over the first obstacle. It is what lifts
    // the run from 531 to 840 and so puts Bea above Ada.
    ASSERT_EQ(playSession(bea, "1 click PlayButton\n170 down\n185 up\n900 click SkipButton\n", 903).exitCode, 0);
    EXPECT_EQ(sendQueue(bea, service.address()).waiting, 0);
    test::Outcome second = test::runTavrune(bea, {"scores", "--online", "--board", "normal"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The name arrives cleaned of its control characters.
    EXPECT_NE(line(second.out, "  1. Bea Bold ").find(" 840  "), std::string::npos) << second.out;
    EXPECT_NE(line(second.out, "  2. Ada ").find(" 531  "), std::string::npos) << second.out;
    // Two players have played, so a third row would mean that a run was listed twice.
    EXPECT_EQ(line(second.out, "  3. "), "") << second.out;
    EXPECT_NE(second.out.find("best for Bea Bold: 840, rank 1"), std::string::npos) << second.out;

    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 2);
    EXPECT_EQ(db.count("SELECT count(*) FROM best WHERE board = 'pro'"), 0);
    // The local boards were written first, as in every mode.
    test::Outcome local = test::runTavrune(ada, {"scores", "--board", "normal"});
    EXPECT_NE(local.out.find("  1. Ada"), std::string::npos) << local.out;
}

TEST(BoardsGame, TenRunsPlayedOfflineQueueAndArriveOnceWhenTheServiceIsBack) {
    test::TempDir dir, ada;
    test::BoardsDatabase db;
    // Chosen before the service exists, because the settings written now must still hold the right
    // address when the service starts on this port below.
    const int port = closedPort();
    goOnline(ada, "http://127.0.0.1:" + std::to_string(port), "Ada");
    // The skip frame moves with k to make ten different recordings, and the session length moves
    // with it: k = 9 skips at frame 409 of 414. Every session thus has five more frames than its
    // skip frame.
    for (int k = 0; k < 10; ++k)
        ASSERT_EQ(playSession(ada, "1 click PlayButton\n" + std::to_string(400 + k) + " click SkipButton\n", 405 + k).exitCode, 0);
    EXPECT_EQ(queued(ada), 10u);
    test::Outcome away = test::runTavrune(ada, {"scores", "--online"});
    EXPECT_EQ(away.exitCode, 1);
    EXPECT_NE(away.err.find("cannot be read"), std::string::npos) << away.err;
    // The failed listing must neither send nor drop what is waiting.
    EXPECT_EQ(queued(ada), 10u);

    boards::ServiceConfig config;
    config.port = port;
    test::ServiceInProcess service(db, dir, config);
    const OnlineBoards::Pass back = sendQueue(ada, service.address());
    EXPECT_EQ(std::vector<int>({back.accepted, back.refused, back.waiting}), std::vector<int>({10, 0, 0}));
    EXPECT_EQ(queued(ada), 0u);
    const OnlineBoards::Pass again = sendQueue(ada, service.address());
    // A second pass finds an empty queue. Had the first one left a delivered submission behind, it
    // would be sent again and counted here.
    EXPECT_EQ(again.accepted + again.refused + again.waiting, 0);
    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 10);
    EXPECT_EQ(db.count("SELECT count(DISTINCT submission_id) FROM scores"), 10);
    // Ten scores but one row here: the table keeps a single best per player and board.
    EXPECT_EQ(db.count("SELECT count(*) FROM best"), 1);
}

TEST(BoardsGame, ListingTheOnlineBoardsChangesNothingInTheDataDirectory) {
    test::TempDir dir;
    test::BoardsDatabase db;
    test::ServiceInProcess service(db, dir);
    const test::PlayedRun run = test::plainRun();
    struct Case {
        const char* what;
        bool hasKey;
        const char* standing;
    };
    // The board holds the first case's score when the second lists it.
    for (const Case& c : {Case{"a player key with a score online", true, "  best for Ada: 531, rank 1\n"},
                          Case{"no player key yet", false, "  no score for Ada yet\n"}}) {
        SCOPED_TRACE(c.what);
        test::TempDir ada;
        goOnline(ada, service.address(), "Ada");
        const std::string data = (ada.path() / "data").string();
        PlayerKey key = test::newPlayer();
        // The key is written to disk in the first case alone. In the second it still signs the
        // queued run below, but the listing finds no key file and so has no player to ask about.
        if (c.hasKey) {
            test::writeFile(ada.path() / "data/boards-player.key", boards::toHex(key.privateKey) + "\n");
            std::filesystem::permissions(ada.path() / "data/boards-player.key", std::filesystem::perms::owner_read |
                                                                                 std::filesystem::perms::owner_write);
            test::Posted sent = test::submission(key, "normal", run.score, run.recording, "Ada");
            ASSERT_EQ(BoardsClient(service.address()).post("/v1/scores", sent.body, sent.signature).status, 201);
        }
        // A run waiting in the queue, which a listing must leave there.
        const test::PlayedRun waiting = test::plainRun(420);
        const test::Posted p = test::submission(key, "normal", waiting.score, waiting.recording, "Ada");
        // add answers with the text of what went wrong, so an empty string means that the
        // submission is in the queue.
        ASSERT_EQ(SubmissionQueue(data).add({p.body, p.signature}, p.id, 1000), "");
        // Taken after the settings, key and queue are in place, so the listing is the one thing
        // that can make the two snapshots differ.
        const std::vector<std::string> before = snapshot(ada.path() / "data");

        test::Outcome listed = test::runTavrune(ada, {"scores", "--online", "--board", "normal"});
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_EQ(snapshot(ada.path() / "data"), before);
        EXPECT_EQ(queued(ada), 1u);
        EXPECT_NE(listed.out.find("1 score waiting in " + data + "/boards-queue to be sent by the game\n"), std::string::npos)
            << listed.out;
        EXPECT_NE(listed.out.find("Normal leaderboard (online, " + service.address() + ")\n"), std::string::npos) << listed.out;
        EXPECT_NE(line(listed.out, "  1. Ada ").find(" 531  "), std::string::npos) << listed.out;
        EXPECT_EQ(line(listed.out, "  2. "), "") << listed.out;
        EXPECT_NE(listed.out.find(c.standing), std::string::npos) << listed.out;
        // Compares two truths rather than testing one: the notice must appear without a key and
        // must be absent with one.
        EXPECT_EQ(listed.out.find("no player at the online boards yet") != std::string::npos, !c.hasKey) << listed.out;
        // Holds in both rounds because the database outlives them: the first case posts the one
        // score, the second posts none, and neither queued run may have been sent.
        EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 1);
    }
}

TEST(BoardsGame, TheGamesSenderRetriesByItselfUntilTheServiceAnswers) {
    test::TempDir dir, data;
    test::BoardsDatabase db;
    const int port = closedPort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    {
        OnlineBoards online({address, data.path().string(), "Ada", 0.05, 0.2}, test::newPlayer());
        for (int k = 0; k < 3; ++k) online.submit("normal", 531, test::plainRun(400 + k).recording);
        // Comes back although nobody listens on the port: idle means that the sender has no
        // attempt under way, not that the queue is empty. The three runs must still be on disk.
        online.waitIdle();
        EXPECT_EQ(SubmissionQueue(data.path().string()).waiting().size(), 3u);

        boards::ServiceConfig config;
        config.port = port;
        // From here on the test neither submits nor sends anything itself, so scores that turn up
        // in the database come from retries by `online`.
        test::ServiceInProcess service(db, dir, config);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (db.count("SELECT count(*) FROM scores") < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A row is stored before its answer reaches the sender, and the sender can drop the queued
        // file only after that. Without this wait the queue could still hold the third one.
        online.waitIdle();
        EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 3);
        EXPECT_EQ(SubmissionQueue(data.path().string()).waiting().size(), 0u);
    }
    // A submission made as the game closes is on disk afterwards, for the next start.
    {
        // Nothing is expected to answer at this address, so the run cannot be delivered. The inner
        // scope ends before the check, which makes the destructor part of what is tested.
        OnlineBoards closing({"http://127.0.0.1:1", data.path().string(), "Ada", 60, 60}, test::newPlayer());
        closing.submit("normal", 531, test::plainRun(403).recording);
    }
    // The folder is the one used above, whose queue was seen empty, so the one file found is the
    // closing submission.
    EXPECT_EQ(SubmissionQueue(data.path().string()).waiting().size(), 1u);
}

TEST(BoardsGame, TheLeaderboardScreenShowsTheOnlineBoardsWhenTheServiceAnswers) {
    test::TempDir dir;
    test::BoardsDatabase db;
    test::ServiceInProcess service(db, dir);
    const test::PlayedRun run = test::jumpRun();
    const PlayerKey bea = test::newPlayer();
    test::Posted p = test::submission(bea, "normal", run.score, run.recording, "Bea");
    ASSERT_EQ(BoardsClient(service.address()).post("/v1/scores", p.body, p.signature).status, 201);

    S_Instance::Reset();
    test::ServicesWorld w;
    // The screen's player is Ada while the only score online is Bea's. Bea's row must therefore
    // appear in the list and Ada's own line must say that she has none.
    w.settings.profileName = "Ada";
    w.settings.gameServicesMode = "online";
    w.settings.boardsAddress = service.address();
    eng::ReplayWriter recording;
    w.startSession(recording);
    S_LeaderboardScreen* screen = w.showLeaderboards();
    ASSERT_NE(screen, nullptr);
    S_LeaderboardScreen& s = *screen;
    EXPECT_EQ(s.Title->text(), "Online leaderboards");
    // The first 12 characters are rank, name and score: "1. Bea" takes 6, the padding 3 and "840"
    // 3. Whatever the row shows after them is left out of the comparison.
    EXPECT_EQ(s.NormalRows[0]->text().substr(0, 12), "1. Bea   840");
    // Rows beyond the last entry stay on the screen with empty text.
    EXPECT_EQ(s.NormalRows[1]->text(), "");
    EXPECT_EQ(s.NormalBest->text(), "Ada: no score yet");
    EXPECT_EQ(s.ProRows[0]->text(), "");
    S_Instance::Reset();
}
