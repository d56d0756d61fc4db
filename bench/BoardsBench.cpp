// The online score service on 127.0.0.1, measured: reads per second of a board's top ten
// with 100,000 players stored, and verified submissions per second with one verifier (one
// core) and with several, with their p50 and p99 latency. Bounded in time and in count; it
// starts a PostgreSQL cluster of its own under /tmp with scripts/boards and removes it after.
//
//   build/bench/tavrune_boards_bench [PLAYERS [SUBMISSIONS [READ_SECONDS]]]
#include <httplib.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "game/services/BoardsProtocol.h"
#include "game/services/OnlineBoards.h"
#include "game/services/PlayerKey.h"
#include "server/BoardsService.h"
#include "server/ScoreDatabase.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// Runs a shell command and returns what it printed on standard output, without the trailing
// newlines, so that a connection string printed by the script can be used as it stands. A nonzero
// exit status becomes an exception carrying the command and its output; standard error is not
// captured.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    if (::pclose(p) != 0) throw std::runtime_error(command + " failed: " + out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Reads in binary, so a recording's bytes are posted unchanged. A file that can't be opened gives
// an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A session that plays one run to the first obstacle and ends it at `skip`.
std::string recordRun(const fs::path& dir, int skip) {
    fs::create_directories(dir);
    // The stream is a temporary, closed and flushed at the end of this statement, before the game
    // is started to read the file.
    std::ofstream(dir / "input.txt") << "1 click PlayButton\n" << skip << " click SkipButton\n";
    // Three frames more than `skip` leave room for the run to end after the click: skip 400 plays
    // 403 frames. The data directory is new for each run, so the recording read below is number 1.
    run(std::string("'") + TAVRUNE_BINARY + "' --headless --scene Menu --frames " + std::to_string(skip + 3) + " --input '" +
        (dir / "input.txt").string() + "' --data-dir '" + (dir / "data").string() + "' >/dev/null");
    return readFile(dir / "data/replays/run-000001.replay");
}

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the size, rounded
// down and held to the last element: for 48 values p50 is index 24 and p99 is index 47, the
// slowest one.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Rates and latencies cover every submission posted, refused or failed ones too; `accepted` tells
// how many of them were answered with 201.
struct Figures {
    double perSecond = 0, p50 = 0, p99 = 0;
    int accepted = 0;
};

// `clients` threads send the submissions between them as fast as they are answered.
Figures submit(int port, const std::vector<std::pair<std::string, std::string>>& posts, int clients) {
    // The shared counter hands each index to exactly one thread, so no submission is sent twice
    // and a quick thread simply takes more of them.
    std::atomic<size_t> next{0};
    // One list per thread, all made before the threads start, so each thread appends to its own
    // without a lock. They are merged after the join.
    std::vector<std::vector<double>> latency(clients);
    std::atomic<int> accepted{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            // The answer can take as long as the checking of a run, so the client waits up to two
            // minutes for it.
            client.set_read_timeout(120);
            client.set_tcp_nodelay(true);
            for (size_t i; (i = next++) < posts.size();) {
                httplib::Headers h = {{boards::kSignatureHeader, posts[i].second}};
                const auto t0 = Clock::now();
                auto res = client.Post("/v1/scores", h, posts[i].first, "application/json");
                latency[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (res && res->status == 201) ++accepted;
            }
        });
    for (std::thread& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latency) all.insert(all.end(), l.begin(), l.end());
    return {static_cast<double>(posts.size()) / seconds, percentile(all, 0.5), percentile(all, 0.99), accepted.load()};
}
} // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int submissions = argc > 2 ? std::atoi(argv[2]) : 48;
    const double readSeconds = argc > 3 ? std::atof(argv[3]) : 5;
    // Half the hardware threads, between 1 and 4: 6 give 3, 16 give 4. hardware_concurrency may
    // return 0 when it doesn't know, which gives 1.
    const int verifiers = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency() / 2)));

    std::string pattern = "/tmp/tavrune-boards-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X's in `pattern`, which is why the string isn't
    // const and is read only afterwards.
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path dir = pattern;
    // mkdtemp makes the directory for its owner alone. The execute bits (mode 0711) let other
    // accounts pass through to paths below it without listing it.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string script = TAVRUNE_BOARDS_SCRIPT;
    int code = 0;
    try {
        const std::string conninfo = run("'" + script + "' db-start '" + (dir / "db").string() + "'");
        boards::ScoreDatabase db(conninfo);
        db.prepareSchema();
        const auto loadStart = Clock::now();
        // The three inserts build a player's id from the same expression of i, which ties their
        // rows together; both digests make 64 hex digits. Scores are spread by a multiplication
        // modulo 1000003: player 1 gets 7919, player 200 gets 583797. ANALYZE refreshes the
        // planner's statistics after the bulk load.
        db.execute("INSERT INTO players (player_id, name) SELECT md5(i::text) || md5((-i)::text), 'P' || i "
                   "FROM generate_series(1, " + std::to_string(players) + ") i;"
                   "INSERT INTO scores (submission_id, board, player_id, score, recording_digest, recording) "
                   "SELECT md5('s' || i), 'normal', md5(i::text) || md5((-i)::text), (i * 7919) % 1000003, md5('r' || i), '' "
                   "FROM generate_series(1, " + std::to_string(players) + ") i;"
                   "INSERT INTO best (board, player_id, score, achieved_at) "
                   "SELECT 'normal', md5(i::text) || md5((-i)::text), (i * 7919) % 1000003, now() - i * interval '1 second' "
                   "FROM generate_series(1, " + std::to_string(players) + ") i; ANALYZE;");
        std::printf("stored %d players' scores in %.1f s\n", players,
                    std::chrono::duration<double>(Clock::now() - loadStart).count());

        std::vector<std::future<std::string>> made;
        // Each recording has its own directory and its own length (400 frames and up), so the
        // games can run side by side without sharing files. `k` is captured by value because the
        // loop goes on changing it.
        for (int k = 0; k < submissions; ++k)
            made.push_back(std::async(std::launch::async, [&, k] { return recordRun(dir / ("run" + std::to_string(k)), 400 + k); }));
        std::vector<std::string> recordings;
        // get() rethrows a failed recording here, ending the benchmark through the catch below.
        for (auto& m : made) recordings.push_back(m.get());

        for (int v : {1, verifiers}) {
            boards::ServiceConfig config;
            config.conninfo = conninfo;
            config.verifier.game = TAVRUNE_BINARY;
            config.verifier.workDir = (dir / ("work" + std::to_string(v))).string();
            fs::create_directories(config.verifier.workDir);
            config.verifiers = v;
            // All requests come from one address, so the burst allowances are set far above the
            // default number of submissions.
            config.playerBurst = config.addressBurst = 1e6;
            boards::BoardsService service(config);
            std::thread serving([&] { service.run(); });

            // Reads don't depend on the number of verifiers being compared, so they are timed in
            // the first pass, before its submissions add rows.
            if (v == 1) {
                std::atomic<bool> stop{false};
                std::atomic<long> reads{0};
                std::vector<std::vector<double>> latency(8);
                std::vector<std::thread> readers;
                for (int r = 0; r < 8; ++r)
                    readers.emplace_back([&, r] {
                        httplib::Client client("127.0.0.1", service.port());
                        client.set_keep_alive(true);
                        client.set_tcp_nodelay(true);
                        while (!stop) {
                            const auto t0 = Clock::now();
                            auto res = client.Get("/v1/boards/normal?top=10");
                            latency[r].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                            if (res && res->status == 200) ++reads;
                        }
                    });
                std::this_thread::sleep_for(std::chrono::duration<double>(readSeconds));
                // Readers look at the flag between requests, so a request under way is finished
                // and counted.
                stop = true;
                for (std::thread& t : readers) t.join();
                std::vector<double> all;
                for (auto& l : latency) all.insert(all.end(), l.begin(), l.end());
                std::printf("top-ten reads, 8 clients, %d players: %.0f reads/s, p50 %.2f ms, p99 %.2f ms\n", players,
                            static_cast<double>(reads) / readSeconds, percentile(all, 0.5), percentile(all, 0.99));
                httplib::Client client("127.0.0.1", service.port());
                const auto t0 = Clock::now();
                auto rank = client.Get("/v1/boards/normal/players/" + std::string(32, '0') + std::string(32, '0'));
                (void)rank;
                std::printf("  a player's rank (count of better bests over the index): %.2f ms\n",
                            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }

            std::vector<std::pair<std::string, std::string>> posts;
            for (const std::string& r : recordings) {
                // A new key and submission id for every recording, in each pass, make each post a
                // different player's first submission. The player id is derived from the private
                // key, so it is filled in second.
                PlayerKey key{boards::newPrivateKey(), ""};
                key.playerId = boards::playerIdOf(key.privateKey);
                const std::string id = boards::toHex(boards::randomBytes(16));
                SubmissionQueue::Item item = OnlineBoards::sign(key, id, "normal", "Bench", 531, r);
                posts.emplace_back(item.body, item.signature);
            }
            // As many clients as verifiers: at most `v` submissions are outstanding at once, which
            // keeps a long queue out of the latency.
            Figures f = submit(service.port(), posts, v);
            std::printf("verified submissions, %d verifier%s (103-frame runs): %.1f/s, %.1f/s per verifier, p50 %.0f ms, p99 %.0f ms, "
                        "%d of %zu accepted\n",
                        v, v == 1 ? "" : "s", f.perSecond, f.perSecond / v, f.p50, f.p99, f.accepted, posts.size());
            // run() occupies the serving thread, so stop() has to come before the join.
            service.stop();
            serving.join();
            // Removes what this pass submitted, so the next starts from the loaded players alone.
            // `best` is cleared before `players` because its rows are found through the player's
            // name.
            db.execute("DELETE FROM scores WHERE recording <> ''; DELETE FROM best WHERE player_id IN "
                       "(SELECT player_id FROM players WHERE name = 'Bench'); DELETE FROM players WHERE name = 'Bench';");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "boards bench: %s\n", e.what());
        code = 1;
    }
    // Reached after success and failure alike. An error from the script is dropped so that the
    // directory is still removed and the exit code still tells how the measuring went.
    try {
        run("'" + script + "' db-stop '" + (dir / "db").string() + "'");
    } catch (const std::exception&) {
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return code;
}
