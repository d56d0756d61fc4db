#pragma once
// What the score service's tests share: one PostgreSQL cluster for the whole suite (started by
// scripts/boards in a folder under /tmp named after the build; ctest starts it before these
// tests and stops it after), a fresh database per test, the service on 127.0.0.1 (in this
// process, or as its own program for the tests that kill it), and real recordings of runs,
// played by the tavrune program from scripted touches.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/services/BoardsClient.h"
#include "game/services/PlayerKey.h"
#include "server/BoardsService.h"
#include "server/ScoreDatabase.h"
#include "tests/support/TestEngine.h"

namespace test {

// The suite's cluster: running after the first call. Its connection string.
const std::string& boardsCluster();
// A cluster in `dir` of its own (for a test that restarts it): started, stopped, and stopped
// and removed at the end.
class OwnCluster {
public:
    explicit OwnCluster(std::string dir);
    ~OwnCluster();
    const std::string& conninfo() const { return conninfo_; }
    void restart();

private:
    std::string dir_, conninfo_;
};

// A database of its own in `cluster`, dropped at the end.
class BoardsDatabase {
public:
    explicit BoardsDatabase(const std::string& cluster = boardsCluster());
    ~BoardsDatabase();
    const std::string& conninfo() const { return conninfo_; }
    // How many submissions are stored, and how many hold this id.
    int64_t count(const std::string& sql);

private:
    std::string name_, conninfo_;
};

// The service in this process, on a free port; it plays recordings with the tavrune program
// unless `tweak` names another.
class ServiceInProcess {
public:
    ServiceInProcess(const BoardsDatabase& db, const TempDir& dir, boards::ServiceConfig tweak = {});
    ~ServiceInProcess();
    std::string address() const { return "http://127.0.0.1:" + std::to_string(service_->port()); }
    boards::BoardsService& service() { return *service_; }

private:
    std::unique_ptr<boards::BoardsService> service_;
    std::thread thread_;
};

// The tavrune-boards program, started without a shell.
class ServiceProgram {
public:
    ServiceProgram(const BoardsDatabase& db, const std::filesystem::path& dir, std::vector<std::string> extra = {});
    ~ServiceProgram();
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    void kill9();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A run played by the game: its session's recording and the score it ended with.
struct PlayedRun {
    std::string recording;
    int64_t score = 0;
};
// Menu, play, die at the first obstacle (score 531 on the shipped data), skip at `skipFrame`
// (different frames give different recordings of the same run).
PlayedRun plainRun(int skipFrame = 400);
// Menu, play, one jump over the first obstacle, skip at frame 300: a better score.
PlayedRun jumpRun();

PlayerKey newPlayer();
// A signed submission as the game makes it.
struct Posted {
    std::string id, body, signature;
};
Posted submission(const PlayerKey& key, const std::string& board, int64_t score, const std::string& recording,
                  const std::string& name = "Runner");

} // namespace test
