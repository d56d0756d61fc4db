#pragma once
// The local leaderboards: one SQLite database file holding a row per score report (board,
// player, score, the date it was stored). Every statement is prepared and takes its values
// as bound parameters. Not thread-safe: one thread uses one store (the game's worker thread,
// or `tavrune scores`).
//
// The file is opened on first use. A file that is not a database, or a damaged one, is moved
// aside to "<file>.bad" (".bad.2", ".bad.3"... when older ones are there: none is replaced)
// and a new database is started; the outcome says so. A database locked by another process waits a moment, then reports Busy, and the
// caller may try again later.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

class ScoreStore {
public:
    struct Entry {
        std::string player;
        int64_t score = 0;
        std::string date;  // "YYYY-MM-DD HH:MM:SS", UTC
    };
    struct Board {
        std::vector<Entry> top;        // best first; equal scores in the order reported
        std::optional<int64_t> best;   // the player's best, if any
        int rank = 0;                  // 1 + reports that beat the player's best; 0 without one
    };
    enum class Status { Ok, Busy, Failed };
    struct Outcome {
        Status status = Status::Ok;
        std::string message;        // why it failed, for the log
        std::string recovered;      // set when a damaged file was set aside on the way
        bool ok() const { return status == Status::Ok; }
    };

    static constexpr int kTopCount = 10;

    // A read-only store (`tavrune scores`) changes nothing: it neither creates the file nor
    // sets a damaged one aside, and says it is damaged instead. (It does finish a write that a
    // crash cut short, as any reader of the database must: that only puts back the last whole
    // state.)
    explicit ScoreStore(std::string path, bool readOnly = false) : path_(std::move(path)), readOnly_(readOnly) {}
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    Outcome add(const std::string& board, const std::string& player, int64_t score);
    // The top of `board`, and `player`'s best and rank there.
    Outcome read(const std::string& board, const std::string& player, Board& out);

    const std::string& path() const { return path_; }

private:
    Outcome open();
    Outcome openAs(int flags);
    void close();
    Outcome setAside(const std::string& why);
    // Runs `body` on an open database; a damaged file is set aside and `body` tried once more
    // on the new one.
    template <class Body>
    Outcome withDatabase(Body&& body);

    std::string path_;
    bool readOnly_ = false;
    bool hasTable_ = true;  // a read-only store of a database that has no scores yet
    sqlite3* db_ = nullptr;
};
