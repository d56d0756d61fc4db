#pragma once
// The boards in PostgreSQL. Three tables: every accepted submission with its recording
// (`scores`, keyed by the submission id, so a submission sent twice is stored once), each
// player's display name (`players`), and each player's best per board (`best`), whose index
// on (board, score DESC, achieved_at) answers the top of a board and a player's rank without
// reading the board whole.
//
// Thread-safe: each call takes a connection from a small pool. A connection that broke (the
// database restarted) is reset and the call tried once more on a fresh one, so the service
// rides out a database restart by itself; while the database stays away, calls fail with
// Unavailable and the service says so.
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;

namespace boards {

class DatabaseUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScoreDatabase {
public:
    struct Entry {
        int rank = 0;
        std::string player;
        std::string name;
        int64_t score = 0;
        std::string achievedAt;  // ISO 8601, UTC
    };
    struct Standing {
        int64_t best = 0;
        int64_t rank = 0;  // 1 + players whose best beats this one
        std::string name;
    };
    struct Submission {
        std::string id, board, player, name, recordingDigest, recording;
        int64_t score = 0;
    };
    enum class Stored { Added, AlreadyThere, IdTaken, RecordingTaken };

    explicit ScoreDatabase(std::string conninfo);
    ~ScoreDatabase();
    ScoreDatabase(const ScoreDatabase&) = delete;
    ScoreDatabase& operator=(const ScoreDatabase&) = delete;

    // Creates the tables and indexes when they are missing. Throws DatabaseUnavailable.
    void prepareSchema();

    // What a submission id holds already: nullopt when nothing. Throws DatabaseUnavailable.
    std::optional<Submission> find(const std::string& submissionId);
    // Stores an accepted submission in one transaction and returns once it is committed.
    // AlreadyThere: the same submission was stored before; IdTaken: the id holds another one;
    // RecordingTaken: the same run was stored under another submission.
    Stored store(const Submission& s);

    std::vector<Entry> top(const std::string& board, int count);
    std::optional<Standing> standing(const std::string& board, const std::string& player);

    // Runs SQL text as it stands (the tests and the benchmark set up their data with it).
    void execute(const std::string& sql);

private:
    // Runs `body` on a pooled connection; when the connection broke under it (a restart),
    // once more on a new one. A statement that fails on a sound connection is a fault of ours
    // and throws std::runtime_error.
    template <class Body>
    auto withConnection(Body&& body);
    pg_conn* acquire();
    void release(pg_conn* c, bool broken);

    std::string conninfo_;
    std::mutex mutex_;
    std::vector<pg_conn*> idle_;
};

} // namespace boards
