/*
 * Runs the score service's SQL through libpq and turns the answers into plain structs. Each query
 * is a lambda handed to withConnection(), which borrows a connection, runs the lambda, then gives
 * the connection back or closes it if it broke. Failed statements leave the lambda as exceptions
 * from fail(), and the connection's state decides whether the lambda runs again, so a lambda must
 * be fit to run twice. Calls share the idle list under the mutex, while a borrowed connection
 * belongs to one call alone.
 */
#include "server/ScoreDatabase.h"

#include <libpq-fe.h>

#include <memory>

namespace boards {

namespace {
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Each statement tolerates what exists already, so this can run at every start. players comes
// before best, which refers to it. The unique index on recording_digest is what makes store() meet
// a conflict when the same run comes under another submission id.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  player_id text PRIMARY KEY,
  name text NOT NULL,
  updated_at timestamptz NOT NULL DEFAULT now());
CREATE TABLE IF NOT EXISTS scores (
  submission_id text PRIMARY KEY,
  board text NOT NULL CHECK (board IN ('normal', 'pro')),
  player_id text NOT NULL,
  score bigint NOT NULL,
  recording_digest text NOT NULL,
  recording text NOT NULL,
  received_at timestamptz NOT NULL DEFAULT now());
CREATE UNIQUE INDEX IF NOT EXISTS scores_recording ON scores (recording_digest);
CREATE TABLE IF NOT EXISTS best (
  board text NOT NULL,
  player_id text NOT NULL REFERENCES players (player_id),
  score bigint NOT NULL,
  achieved_at timestamptz NOT NULL,
  PRIMARY KEY (board, player_id));
CREATE INDEX IF NOT EXISTS best_rank ON best (board, score DESC, achieved_at, player_id);
)sql";

// A connection fault, not an answer: the database went away or is not there yet.
bool broken(PGconn* c) { return PQstatus(c) != CONNECTION_OK; }

// Sends one statement with its values apart from the SQL, as $1, $2 and so on in the order of
// `values`. They travel as text and the server infers the types, so numbers are passed as decimal
// strings.
struct Query {
    std::vector<std::string> values;
    Result run(PGconn* c, const char* sql) const {
        std::vector<const char*> p;
        // These pointers reach into `values`, which must stay unchanged until PQexecParams
        // returns.
        for (const std::string& v : values) p.push_back(v.c_str());
        return Result(PQexecParams(c, sql, static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0), PQclear);
    }
};

// A query that finds no rows still ends in PGRES_TUPLES_OK, so an empty answer is no failure.
bool ok(const Result& r) {
    ExecStatusType s = PQresultStatus(r.get());
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}
} // namespace

ScoreDatabase::ScoreDatabase(std::string conninfo) : conninfo_(std::move(conninfo)) {}

// Only idle connections are listed, so calls must have ended before this runs.
ScoreDatabase::~ScoreDatabase() {
    for (PGconn* c : idle_) PQfinish(c);
}

// Takes the connection given back last, or opens one when none is idle. Nothing caps the number:
// the pool grows with the calls that run at once.
PGconn* ScoreDatabase::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            PGconn* c = idle_.back();
            idle_.pop_back();
            return c;
        }
    }
    // Done outside the lock, so a slow connect holds up no other call.
    PGconn* c = PQconnectdb(conninfo_.c_str());
    if (broken(c)) {
        // The message belongs to the connection and is copied before PQfinish frees it.
        std::string why = PQerrorMessage(c);
        PQfinish(c);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        throw DatabaseUnavailable("cannot connect to the score database: " + why);
    }
    // "already exists, skipping" and the like are not the service's log.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

void ScoreDatabase::release(PGconn* c, bool isBroken) {
    if (isBroken) {
        PQfinish(c);
        return;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(c);
}

namespace {
[[noreturn]] void fail(PGconn* c, const char* what) {
    if (broken(c)) throw DatabaseUnavailable(what);
    throw std::runtime_error(std::string(what) + ": " + PQerrorMessage(c));
}
} // namespace

// acquire() stands outside the try, so a failed connect goes straight to the caller. Only a
// connection lost under the body leads to a second attempt.
template <class Body>
auto ScoreDatabase::withConnection(Body&& body) {
    for (int attempt = 1;; ++attempt) {
        PGconn* c = acquire();
        try {
            auto result = body(c);
            release(c, broken(c));
            return result;
        } catch (...) {
            // Read before release(), which may close the connection.
            const bool lost = broken(c);
            release(c, lost);
            if (!lost) throw;
            if (attempt == 2) throw DatabaseUnavailable("the score database went away during the request");
        }
    }
}

void ScoreDatabase::prepareSchema() {
    execute(kSchema);
}

void ScoreDatabase::execute(const std::string& sql) {
    withConnection([&](PGconn* c) {
        // PQexec, unlike PQexecParams, takes several statements in one text, which kSchema needs.
        // It stops at the first that fails and returns that result.
        Result r(PQexec(c, sql.c_str()), PQclear);
        if (!ok(r)) fail(c, "a statement failed");
        // withConnection() keeps the result in a variable, so the lambda has to return something.
        return 0;
    });
}

std::optional<ScoreDatabase::Submission> ScoreDatabase::find(const std::string& id) {
    return withConnection([&](PGconn* c) {
        Result r = Query{{id}}.run(c, "SELECT board, player_id, score, recording_digest FROM scores WHERE submission_id = $1");
        if (!ok(r)) fail(c, "cannot look up a submission");
        if (PQntuples(r.get()) == 0) return std::optional<Submission>();
        // The name and the recording stay empty, as the query does not fetch them.
        Submission s;
        s.id = id;
        s.board = PQgetvalue(r.get(), 0, 0);
        s.player = PQgetvalue(r.get(), 0, 1);
        s.score = std::stoll(PQgetvalue(r.get(), 0, 2));
        s.recordingDigest = PQgetvalue(r.get(), 0, 3);
        return std::optional<Submission>(s);
    });
}

// The scores row goes in first, because its unique keys decide whether this is a new run. If the
// connection breaks during COMMIT, the outcome is unknown and the lambda runs again: had the
// commit gone through, the second run meets its own row and answers AlreadyThere.
ScoreDatabase::Stored ScoreDatabase::store(const Submission& s) {
    return withConnection([&](PGconn* c) {
        auto step = [&](const Result& r, const char* what) {
            if (!ok(r)) {
                // A sound connection returns to the pool, so it must not carry an open
                // transaction.
                Result(PQexec(c, "ROLLBACK"), PQclear);
                fail(c, what);
            }
        };
        step(Result(PQexec(c, "BEGIN"), PQclear), "cannot begin a transaction");
        // Text serves both as parameter and for comparing with a stored bigint: 1200 reads "1200"
        // on both sides.
        const std::string score = std::to_string(s.score);
        Result added = Query{{s.id, s.board, s.player, score, s.recordingDigest, s.recording}}.run(
            c,
            "INSERT INTO scores (submission_id, board, player_id, score, recording_digest, recording) "
            "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING RETURNING 1");
        step(added, "cannot store the submission");
        // RETURNING 1 yields one row for an insert and none when the conflict clause skipped it.
        if (PQntuples(added.get()) == 0) {
            Result(PQexec(c, "ROLLBACK"), PQclear);
            // Which of the two keys it met decides the answer.
            Result there = Query{{s.id}}.run(c, "SELECT board, player_id, score, recording_digest FROM scores WHERE submission_id = $1");
            if (!ok(there)) fail(c, "cannot look up a submission");
            // The id is free, so the conflict came from the recording digest.
            if (PQntuples(there.get()) == 0) return Stored::RecordingTaken;
            // The name is not compared: a repeat under a new display name is still AlreadyThere,
            // and that name is not stored.
            const bool same = s.board == PQgetvalue(there.get(), 0, 0) && s.player == PQgetvalue(there.get(), 0, 1) &&
                              score == PQgetvalue(there.get(), 0, 2) && s.recordingDigest == PQgetvalue(there.get(), 0, 3);
            return same ? Stored::AlreadyThere : Stored::IdTaken;
        }
        // Must precede best, whose player_id has to exist in players.
        step(Query{{s.player, s.name}}.run(c,
                                            "INSERT INTO players (player_id, name) VALUES ($1, $2) ON CONFLICT (player_id) "
                                            "DO UPDATE SET name = EXCLUDED.name, updated_at = now()"),
             "cannot store the player");
        // An equal score changes nothing, so the player keeps the earlier achieved_at and with it
        // the place among ties.
        step(Query{{s.board, s.player, score}}.run(
                 c,
                 "INSERT INTO best (board, player_id, score, achieved_at) VALUES ($1, $2, $3, now()) "
                 "ON CONFLICT (board, player_id) DO UPDATE SET score = EXCLUDED.score, achieved_at = EXCLUDED.achieved_at "
                 "WHERE best.score < EXCLUDED.score"),
             "cannot store the best score");
        step(Result(PQexec(c, "COMMIT"), PQclear), "cannot commit the submission");
        return Stored::Added;
    });
}

// Ranks are row positions: scores of 900, 700 and 700 come out as 1, 2 and 3, the earlier 700
// first.
std::vector<ScoreDatabase::Entry> ScoreDatabase::top(const std::string& board, int count) {
    return withConnection([&](PGconn* c) {
        Result r = Query{{board, std::to_string(count)}}.run(
            c,
            "SELECT b.player_id, p.name, b.score, "
            "to_char(b.achieved_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') "
            "FROM best b JOIN players p USING (player_id) WHERE b.board = $1 "
            "ORDER BY b.score DESC, b.achieved_at, b.player_id LIMIT $2");
        if (!ok(r)) fail(c, "cannot read the board");
        std::vector<Entry> out;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out.push_back({i + 1, PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1), std::stoll(PQgetvalue(r.get(), i, 2)),
                           PQgetvalue(r.get(), i, 3)});
        return out;
    });
}

// Equal bests share a rank: with 900, 700 and 700, both players at 700 get 1 + 1 = 2.
std::optional<ScoreDatabase::Standing> ScoreDatabase::standing(const std::string& board, const std::string& player) {
    return withConnection([&](PGconn* c) {
        // The count runs over the index's range of better scores only.
        Result r = Query{{board, player}}.run(
            c,
            "SELECT b.score, p.name, (SELECT count(*) FROM best o WHERE o.board = b.board AND o.score > b.score) + 1 "
            "FROM best b JOIN players p USING (player_id) WHERE b.board = $1 AND b.player_id = $2");
        if (!ok(r)) fail(c, "cannot read the player's standing");
        if (PQntuples(r.get()) == 0) return std::optional<Standing>();
        return std::optional<Standing>(
            Standing{std::stoll(PQgetvalue(r.get(), 0, 0)), std::stoll(PQgetvalue(r.get(), 0, 2)), PQgetvalue(r.get(), 0, 1)});
    });
}

} // namespace boards
