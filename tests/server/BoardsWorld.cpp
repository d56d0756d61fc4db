/*
 * Sets up what the score service's tests run against: a PostgreSQL cluster started by a script, a
 * throwaway database in it, and the service itself, either on a thread or as a separate program.
 * They build on each other in that order, the connection string passing from cluster to database
 * to service, and the destructors undo what was started. The rest makes the data to post: real
 * recordings, got by playing the game headless with scripted input, and submissions signed with
 * fresh player keys.
 */
#include "tests/server/BoardsWorld.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <libpq-fe.h>

#include "game/services/BoardsProtocol.h"
#include "game/services/OnlineBoards.h"
#include "tests/support/Program.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the service
// inherits the tests' environment.
extern char** environ;

namespace test {

namespace {
std::string clusterDir() { return TAVRUNE_BOARDS_TEST_DB; }

// Returns what the command printed on standard output, less its trailing newlines, so a printed
// connection string can be used as it is. A non-zero exit throws with that output in the message.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run " + command);
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    if (::pclose(p) != 0) throw std::runtime_error(command + " failed: " + out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The query must give one row whose first column is an integer. The -1 never reaches a caller,
// since anything else throws.
int64_t scalar(const std::string& conninfo, const std::string& sql) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    const int64_t v = ok ? std::stoll(PQgetvalue(r, 0, 0)) : -1;
    // Copied before PQfinish, which frees the connection that owns the message.
    const std::string why = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error(sql + ": " + why);
    return v;
}

// For statements that return no rows. Each call sends a single statement outside a transaction,
// which PostgreSQL requires for CREATE DATABASE and DROP DATABASE.
void command(const std::string& conninfo, const std::string& sql) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string why = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error(sql + ": " + why);
}

PlayedRun play(const std::string& script, int frames) {
    TempDir dir;
    writeFile(dir.path() / "input.txt", script);
    Outcome o = runTavrune(dir, {"--headless", "--frames", std::to_string(frames), "--scene", "Menu", "--input",
                                 (dir.path() / "input.txt").string(), "--dump-state"});
    if (o.exitCode != 0) throw std::runtime_error("the game failed: " + o.err);
    PlayedRun r;
    r.recording = readFile(dir.path() / "data/replays/run-000001.replay");
    // The searched key is 9 characters long, so the number starts right after it, and stoll stops
    // at the first character that isn't a digit: `"Score": 42,` gives 42.
    r.score = std::stoll(o.out.substr(o.out.find("\"Score\": ") + 9));
    return r;
}

// Recordings are made once per test program and kept.
PlayedRun cached(const std::string& script, int frames) {
    static std::mutex mutex;
    static std::map<std::string, PlayedRun> made;
    // Held while the game plays, so a second thread asking for the same script waits for the
    // result instead of playing it again.
    std::lock_guard lock(mutex);
    // The script alone is the key, so one script must always come with the same frame count. Both
    // callers keep to this.
    auto it = made.find(script);
    if (it == made.end()) it = made.emplace(script, play(script, frames)).first;
    return it->second;
}
} // namespace

const std::string& boardsCluster() {
    // The static starts the cluster on the first call only. If the script fails, the exception
    // leaves it unset and the next call tries again.
    static const std::string info = run(std::string(TAVRUNE_BOARDS_SCRIPT) + " db-start " + clusterDir());
    return info;
}

OwnCluster::OwnCluster(std::string dir) : dir_(std::move(dir)) {
    conninfo_ = run(std::string(TAVRUNE_BOARDS_SCRIPT) + " db-start " + dir_);
}

// The server is stopped before its directory is removed. Errors are swallowed, as an exception
// leaving a destructor would end the test program.
OwnCluster::~OwnCluster() {
    try {
        run(std::string(TAVRUNE_BOARDS_SCRIPT) + " db-stop " + dir_);
    } catch (const std::exception&) {
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// The connection string isn't read again, so the cluster has to come back at the same address.
void OwnCluster::restart() {
    run(std::string(TAVRUNE_BOARDS_SCRIPT) + " db-stop " + dir_);
    run(std::string(TAVRUNE_BOARDS_SCRIPT) + " db-start " + dir_);
}

BoardsDatabase::BoardsDatabase(const std::string& cluster) {
    // A random name lets many tests share one cluster without meeting each other's rows.
    name_ = "test_" + boards::toHex(boards::randomBytes(6));
    const std::string base = cluster.substr(0, cluster.find(" dbname="));
    command(base + " dbname=postgres user=boards", "CREATE DATABASE " + name_);
    conninfo_ = base + " dbname=" + name_ + " user=boards";
}

BoardsDatabase::~BoardsDatabase() {
    try {
        const std::string base = conninfo_.substr(0, conninfo_.find(" dbname="));
        // A database can't be dropped over a connection to itself, hence the one to postgres.
        // FORCE ends sessions that are still open, which would otherwise block the drop.
        command(base + " dbname=postgres user=boards", "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
    }
}

int64_t BoardsDatabase::count(const std::string& sql) { return scalar(conninfo_, sql); }

ServiceInProcess::ServiceInProcess(const BoardsDatabase& db, const TempDir& dir, boards::ServiceConfig config) {
    config.conninfo = db.conninfo();
    // The database and work directory are always replaced, but a game set by the test is kept.
    if (config.verifier.game.empty()) config.verifier.game = TAVRUNE_BINARY;
    config.verifier.workDir = dir.path().string();
    service_ = std::make_unique<boards::BoardsService>(config, 10);
    thread_ = std::thread([this] { service_->run(); });
}

ServiceInProcess::~ServiceInProcess() {
    // The thread sits in run() until told to stop, and destroying it unjoined would terminate the
    // program.
    service_->stop();
    thread_.join();
}

ServiceProgram::ServiceProgram(const BoardsDatabase& db, const std::filesystem::path& dir, std::vector<std::string> extra) {
    std::filesystem::create_directories(dir / "work");
    const std::string portFile = (dir / "port").string();
    // A port file left by an earlier service in the same directory would be taken for this one's.
    std::filesystem::remove(portFile);
    std::vector<std::string> args = {TAVRUNE_BOARDS_BINARY, "--db", db.conninfo(), "--port", "0", "--port-file", portFile,
                                     "--game", TAVRUNE_BINARY, "--work-dir", (dir / "work").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which mustn't change from here until the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard error is appended, so the log of a service killed earlier in this directory
    // survives the next start.
    posix_spawn_file_actions_addopen(&files, 2, (dir / "service.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) throw std::runtime_error("cannot start the service");
    posix_spawn_file_actions_destroy(&files);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        // A file that is missing or still empty fails the read, and the loop tries again after 20
        // ms.
        if (in >> port_ && port_ > 0) return;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the service stopped at start: " + readFile(dir / "service.log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the service did not start within 30 s");
}

ServiceProgram::~ServiceProgram() {
    // After kill9 the pid is -1, and kill with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// SIGKILL can't be caught, so the service gets no chance to tidy up. The wait makes sure it is
// gone before a test goes on.
void ServiceProgram::kill9() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

PlayedRun plainRun(int skipFrame) {
    // Skipping at frame 300 plays 303 frames, leaving a few after the click.
    return cached("1 click PlayButton\n" + std::to_string(skipFrame) + " click SkipButton\n", skipFrame + 3);
}

PlayedRun jumpRun() { return cached("1 click PlayButton\n170 down\n185 up\n900 click SkipButton\n", 903); }

PlayerKey newPlayer() {
    PlayerKey k;
    k.privateKey = boards::newPrivateKey();
    k.playerId = boards::playerIdOf(k.privateKey);
    return k;
}

Posted submission(const PlayerKey& key, const std::string& board, int64_t score, const std::string& recording,
                  const std::string& name) {
    Posted p;
    // A new id each time, so posting the same recording twice makes two separate submissions.
    p.id = boards::toHex(boards::randomBytes(16));
    // Signed by the game's own client code. The score is taken as given, so a test can claim one
    // that its recording doesn't bear out.
    SubmissionQueue::Item item = OnlineBoards::sign(key, p.id, board, name, score, recording);
    p.body = item.body;
    p.signature = item.signature;
    return p;
}

} // namespace test
