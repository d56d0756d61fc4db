/*
 * Stores and reads scores through SQLite, with add() and read() each handing a body to
 * withDatabase(). That opens the file if needed, runs the body, and turns its SQLite code into an
 * Outcome. Damage can show up while opening or while the body runs; either way setAside() deals
 * with it, and a writable store then starts a new file. The connection stays open between calls,
 * and db_ is null whenever it is closed.
 */
#include "game/services/ScoreStore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <sqlite3.h>

#include "engine/data/BoundedFile.h"

namespace {

// Long enough to ride out another writer's short transaction, short enough that the worker
// thread soon tells the game and moves on to the next report.
constexpr int kBusyTimeoutMs = 200;

// Run on each writable open, so both statements must do nothing when the table and index exist.
// The index matches the top query, which filters by board and sorts by falling score.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY,"
    " board TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " reported_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now')));"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC);";

// An extended SQLite code keeps its primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) &
// 0xff is 11, SQLITE_CORRUPT.
bool damaged(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
bool busy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// One prepared statement, finalised on every path out.
class Statement {
public:
    // A failed prepare is kept in code_; the binds then do nothing and step() returns it, so
    // callers check only step().
    Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive this call.
        if (code_ == SQLITE_OK) code_ = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, int64_t value) {
        if (code_ == SQLITE_OK) code_ = sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or the error of preparing, binding or stepping.
    int step() { return code_ == SQLITE_OK ? sqlite3_step(stmt_) : code_; }
    std::string text(int column) const {
        // The text is fetched before its byte count, because fetching it may convert the value and
        // change its length. NULL becomes an empty string.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

ScoreStore::Outcome failure(sqlite3* db, int code, const std::string& what) {
    ScoreStore::Outcome o;
    o.status = busy(code) ? ScoreStore::Status::Busy : ScoreStore::Status::Failed;
    // The message belongs to the connection, so this must run before close().
    o.message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return o;
}

} // namespace

ScoreStore::~ScoreStore() { close(); }

void ScoreStore::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

ScoreStore::Outcome ScoreStore::open() {
    // An open connection is used again, without running the schema a second time.
    if (db_) return {};
    return openAs(readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

ScoreStore::Outcome ScoreStore::openAs(int flags) {
    // SQLite usually hands back a connection even when opening fails: it holds the message, and it
    // still has to be closed.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Outcome o = failure(db_, rc, "cannot open " + path_);
        close();
        return o;
    }
    // Set before the first statement, which may already meet another process's lock.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A reader asks for nothing to be created; a table that is not there reads as none.
    hasTable_ = !readOnly_;
    auto found = [](void* flag, int, char**, char**) {
        *static_cast<bool*>(flag) = true;
        // Any other value would make sqlite3_exec stop with SQLITE_ABORT.
        return 0;
    };
    // SQLite reads the file only when a statement needs it, so a file that is not a database is
    // found out here and not by the open above.
    rc = readOnly_ ? sqlite3_exec(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'scores'", found,
                                  &hasTable_, nullptr)
                   : sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    // A write that a crash cut short left its journal: only a writable connection may roll it
    // back, which puts back the last whole state and adds nothing, so a reader may do that too.
    if (readOnly_ && (flags & SQLITE_OPEN_READONLY) && sqlite3_extended_errcode(db_) == SQLITE_READONLY_ROLLBACK) {
        close();
        // These flags lack SQLITE_OPEN_CREATE, so no file is made, and lack SQLITE_OPEN_READONLY,
        // so the test above cannot bring us back here a second time.
        return openAs(SQLITE_OPEN_READWRITE);
    }
    if (damaged(rc)) return setAside(sqlite3_errstr(rc));
    if (rc != SQLITE_OK) {
        Outcome o = failure(db_, rc, "cannot prepare " + path_);
        close();
        return o;
    }
    return {};
}

ScoreStore::Outcome ScoreStore::setAside(const std::string& why) {
    // The connection is let go before its file is moved.
    close();
    Outcome o;
    if (readOnly_) {
        o.status = Status::Failed;
        o.message = path_ + " is damaged (" + why + "); the game sets it aside and starts a new one when it next runs";
        return o;
    }
    const std::string bad = eng::moveAside(path_);
    if (bad.empty()) {
        o.status = Status::Failed;
        o.message = path_ + " is damaged (" + why + ") and cannot be moved aside: " + std::strerror(errno);
        return o;
    }
    std::error_code ec;
    // A journal left under the old name belongs to the moved file; SQLite could otherwise try to
    // apply it to the new one.
    std::filesystem::remove(path_ + "-journal", ec);
    o = open();
    // Set even if the new open failed, so the log can still say where the old file went.
    o.recovered = path_ + " was damaged (" + why + "); it was moved to " + bad + " and a new one was started";
    return o;
}

// `body` returns SQLITE_OK for success and any other SQLite code for failure. It may run twice, on
// two different connections, so it must read db_ afresh and start its results over each time.
template <class Body>
ScoreStore::Outcome ScoreStore::withDatabase(Body&& body) {
    Outcome opened = open();
    if (!opened.ok()) return opened;
    int rc = body();
    if (damaged(rc)) {
        Outcome again = setAside(sqlite3_errstr(rc));
        if (!again.ok()) return again;
        rc = body();
        // `again` is Ok here and carries the note about the damaged file.
        if (rc == SQLITE_OK) return again;
        Outcome o = failure(db_, rc, path_);
        o.recovered = again.recovered;
        return o;
    }
    if (rc != SQLITE_OK) return failure(db_, rc, path_);
    Outcome o;
    o.recovered = opened.recovered;
    return o;
}

ScoreStore::Outcome ScoreStore::add(const std::string& board, const std::string& player, int64_t score) {
    return withDatabase([&] {
        Statement s(db_, "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3)");
        s.bind(1, board).bind(2, player).bind(3, score);
        int rc = s.step();
        // A finished INSERT steps to SQLITE_DONE, which withDatabase() would take for a failure.
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    });
}

ScoreStore::Outcome ScoreStore::read(const std::string& board, const std::string& player, Board& out) {
    return withDatabase([&] {
        // Clears what a first run on a damaged file may have left. A failure further down can
        // still leave some rows here, so the Outcome decides whether `out` counts.
        out = Board{};
        if (!hasTable_) return SQLITE_OK;
        Statement top(db_,
                      "SELECT player, score, reported_at FROM scores WHERE board = ?1 "
                      "ORDER BY score DESC, id ASC LIMIT ?2");
        top.bind(1, board).bind(2, static_cast<int64_t>(kTopCount));
        int rc;
        while ((rc = top.step()) == SQLITE_ROW) out.top.push_back({top.text(0), top.integer(1), top.text(2)});
        if (rc != SQLITE_DONE) return rc;

        // MAX over no rows still gives one row, holding NULL, so a player without scores is told
        // by isNull() and not by a missing row. Only higher scores count towards the rank: a best
        // of 70 against 90, 80 and another 70 gives 1 + 2 = 3.
        Statement best(db_,
                       "SELECT b.best, (SELECT COUNT(*) FROM scores WHERE board = ?1 AND score > b.best) "
                       "FROM (SELECT MAX(score) AS best FROM scores WHERE board = ?1 AND player = ?2) AS b");
        best.bind(1, board).bind(2, player);
        rc = best.step();
        if (rc != SQLITE_ROW) return rc;
        if (!best.isNull(0)) {
            out.best = best.integer(0);
            out.rank = 1 + static_cast<int>(best.integer(1));
        }
        return SQLITE_OK;
    });
}
