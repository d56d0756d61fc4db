/*
 * Serves the score boards over HTTP: a submission is checked, replayed by the game and stored, and
 * boards are read back from the database. A submission passes from the httplib thread to the
 * verify queue and back through a future, so its thread waits until the replay is judged, and only
 * then writes to the database. The constructor does everything that can fail at start, in order:
 * schema, game probes, routes, port; run() then serves on the port already bound. One Impl holds
 * the database, verifier, limiters, queue and server that all request threads share.
 */
#include "server/BoardsService.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/services/BoardsProtocol.h"
#include "server/RateLimiter.h"
#include "server/ScoreDatabase.h"
#include "server/VerifyQueue.h"

namespace boards {

namespace {
using json = nlohmann::json;

constexpr int kDefaultTop = 10;
constexpr int kMaxTop = 100;
constexpr size_t kMaxRawName = 256;

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Leaves `kind` at "refused" when the request is at fault; callers pass "error" when the service
// could not do its part, so a client can tell whether sending the same thing again makes sense.
void refuse(httplib::Response& res, int status, const std::string& reason, const std::string& message,
            const char* kind = "refused") {
    answer(res, status, {{"status", kind}, {"reason", reason}, {"message", message}});
}

void unavailable(httplib::Response& res, const std::string& why) {
    res.set_header("Retry-After", "5");
    refuse(res, 503, "unavailable", why + "; try again later", "error");
}

struct Refusal {
    int status;
    const char* reason;
};

// Turns a verdict into a status and a reason word. Both callers test for Accepted first, so the
// 500 at the end is in practice the answer for Failed. The switch has no default, which lets a
// compiler point out a newly added kind.
Refusal refusalOf(Verdict::Kind kind) {
    switch (kind) {
    case Verdict::Kind::Edited: return {422, "edited"};
    case Verdict::Kind::OtherBuild: return {422, "other-build"};
    case Verdict::Kind::ScoreDiffers: return {422, "score-differs"};
    case Verdict::Kind::BoardDiffers: return {422, "board-differs"};
    case Verdict::Kind::TooLong: return {422, "too-long"};
    case Verdict::Kind::Accepted:
    case Verdict::Kind::Failed: break;
    }
    return {500, "failed"};
}
} // namespace

// Members are built in the order declared and destroyed in reverse. `config` comes first because
// the others are built from it, and `queue` comes after `verifier` because its jobs call the
// verifier. Keep that order when adding members.
struct BoardsService::Impl {
    ServiceConfig config;
    ScoreDatabase db;
    ReplayVerifier verifier;
    RateLimiter players, addresses;
    VerifyQueue queue;
    httplib::Server server;

    explicit Impl(ServiceConfig c)
        : config(std::move(c)),
          db(config.conninfo),
          verifier(config.verifier),
          players(config.playerPerMinute, config.playerBurst),
          addresses(config.addressPerMinute, config.addressBurst),
          queue(config.verifiers, config.queue) {}

    // A request without an Origin header counts as not allowed, which only means it gets no
    // cross-origin headers; outside a preflight it is still served. The match is exact, so scheme,
    // host and port must all be as configured.
    bool originAllowed(const httplib::Request& req) const {
        const std::string origin = req.get_header_value("Origin");
        return !origin.empty() &&
               std::find(config.allowedOrigins.begin(), config.allowedOrigins.end(), origin) != config.allowedOrigins.end();
    }

    // Takes a token from `limiter` and, when there is none, writes the whole 429 answer and
    // returns true, so the caller just returns.
    bool limited(RateLimiter& limiter, const std::string& key, const char* who, httplib::Response& res) {
        const double wait = limiter.take(key);
        if (wait <= 0) return false;
        // Rounds up past the wait so that a client obeying the header does not come back early:
        // 0.4 s becomes 1, 10 s becomes 11. The limiter's largest wait, 1e9, still fits an int.
        const int seconds = static_cast<int>(wait) + 1;
        res.set_header("Retry-After", std::to_string(seconds));
        refuse(res, 429, "rate-limited",
               std::string("too many submissions from this ") + who + "; try again in " + std::to_string(seconds) + " s");
        return true;
    }

    void acceptedAnswer(httplib::Response& res, int status, const std::string& id, const std::string& board,
                        const std::string& player, int64_t score) {
        // The status carries the difference between a new submission (201) and a repeated one
        // (200), and "duplicate" is derived from it. "score" is this submission's, while "best"
        // may be a higher one from an earlier run.
        json body = {{"status", "accepted"}, {"submission", id}, {"board", board}, {"score", score}, {"duplicate", status == 200}};
        // Without a standing the answer is still "accepted", merely lacking "best" and "rank".
        if (std::optional<ScoreDatabase::Standing> s = db.standing(board, player)) {
            body["best"] = s->best;
            body["rank"] = s->rank;
        }
        answer(res, status, body);
    }

    // The checks run from cheap to costly: size, address limit, fields, signature, player limit,
    // stored copy, precheck, and last the playback, which occupies a verifier thread. Each failed
    // check answers and returns, so later steps may dereference the optionals freely.
    void submit(const httplib::Request& req, httplib::Response& res) {
        if (req.body.size() > config.maxBody)
            return refuse(res, 413, "too-large", "the request is over " + std::to_string(config.maxBody) + " bytes");
        if (limited(addresses, req.remote_addr, "address", res)) return;
        // With exceptions turned off, text that does not parse gives a discarded value, so it is
        // answered 400 instead of reaching the 500 in guarded().
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return refuse(res, 400, "bad-request", "the body is not a JSON object");
        // Gives nothing both for a missing key and for a value that is not a string, so one test
        // per field covers both.
        auto text = [&](const char* key) -> std::optional<std::string> {
            auto it = body.find(key);
            if (it == body.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        std::optional<std::string> id = text("submission"), board = text("board"), player = text("player"),
                                   name = text("name"), recording = text("recording");
        auto scoreIt = body.find("score");
        if (!id || !isHexId(*id, kSubmissionIdChars))
            return refuse(res, 400, "bad-request", "\"submission\" must be 32 lower-case hex digits");
        if (!board || !isBoard(*board)) return refuse(res, 400, "bad-request", "\"board\" must be \"normal\" or \"pro\"");
        if (!player || !isHexId(*player, kPlayerIdChars))
            return refuse(res, 400, "bad-request", "\"player\" must be 64 lower-case hex digits");
        if (!name || name->size() > kMaxRawName)
            return refuse(res, 400, "bad-request", "\"name\" must be a string of at most 256 bytes");
        // A number above the int64_t range is held unsigned and turns negative in get<int64_t>(),
        // so 9223372036854775808 is refused here too. A score written 12.0 is a float and is
        // refused as well.
        if (scoreIt == body.end() || !scoreIt->is_number_integer() || scoreIt->get<int64_t>() < 0)
            return refuse(res, 400, "bad-request", "\"score\" must be a whole number, 0 or more");
        if (!recording) return refuse(res, 400, "bad-request", "\"recording\" must be the run's recording as text");
        // Measured after JSON decoding, so escapes such as \n count as one byte here but as two
        // against maxBody.
        if (recording->size() > config.maxRecording)
            return refuse(res, 413, "too-large", "the recording is over " + std::to_string(config.maxRecording) + " bytes");
        // The signature covers the body's bytes exactly as received. Checking it against a
        // re-serialized `body` would fail whenever spacing or key order differed.
        if (!verify(*player, req.body, req.get_header_value(kSignatureHeader)))
            return refuse(res, 401, "bad-signature", "the signature does not prove the submission comes from that player");
        // Comes after the signature, so that only requests signed by a player use up that player's
        // tokens; before it, anybody could spend them by naming the id. A submission sent again
        // costs a token too.
        if (limited(players, *player, "player", res)) return;
        const int64_t score = scoreIt->get<int64_t>();

        // A submission sent again (its answer was lost) is answered from what is stored.
        if (std::optional<ScoreDatabase::Submission> there = db.find(*id)) {
            // The recording is compared by digest, so header fields outside the digest may differ.
            // The name is not compared: a repeat with another name is still a 200 and stores
            // nothing.
            if (there->board == *board && there->player == *player && there->score == score &&
                there->recordingDigest == recordingDigest(*recording))
                return acceptedAnswer(res, 200, *id, *board, *player, score);
            return refuse(res, 409, "id-taken", "that submission id holds another submission");
        }
        // Finds damaged, foreign or overlong recordings here, before they take a place in the
        // queue.
        Verdict early = verifier.precheck(*recording);
        if (early.kind != Verdict::Kind::Accepted) {
            Refusal r = refusalOf(early.kind);
            return refuse(res, r.status, r.reason, early.message);
        }

        // A promise can only be moved; sharing it by pointer keeps the job below copyable and lets
        // it outlive neither side's use of the result.
        auto promise = std::make_shared<std::promise<Verdict>>();
        std::future<Verdict> played = promise->get_future();
        // The job owns copies of the recording and board. An exception from play() becomes a
        // Failed verdict, so that the waiting thread gets its message rather than a broken
        // promise.
        const bool queued = queue.post([this, promise, recording = *recording, board = *board, score] {
            try {
                promise->set_value(verifier.play(recording, board, score));
            } catch (const std::exception& e) {
                promise->set_value(Verdict{Verdict::Kind::Failed, e.what(), {}});
            }
        });
        // A full queue answers at once instead of holding the connection. Nothing has been stored,
        // so the client may send the same submission id again.
        if (!queued) {
            res.set_header("Retry-After", "2");
            return refuse(res, 503, "busy", "the service is verifying as many runs as it can; try again soon", "error");
        }
        // Blocks this server thread until the playback ends; the thread pool's size in the
        // constructor allows for that.
        Verdict v = played.get();
        if (v.kind != Verdict::Kind::Accepted) {
            Refusal r = refusalOf(v.kind);
            return refuse(res, r.status, r.reason, v.message, r.status >= 500 ? "error" : "refused");
        }
        // The name is cleaned only for storing, and the digest is the one the verifier worked out
        // from the recording.
        ScoreDatabase::Submission s{*id, *board, *player, cleanName(*name), v.digest, *recording, score};
        // The database has the last word, because two requests with the same id can both pass
        // find() above before either is stored. The later one then lands in one of the other cases
        // instead of being added twice.
        switch (db.store(s)) {
        case ScoreDatabase::Stored::Added: return acceptedAnswer(res, 201, *id, *board, *player, score);
        case ScoreDatabase::Stored::AlreadyThere: return acceptedAnswer(res, 200, *id, *board, *player, score);
        case ScoreDatabase::Stored::IdTaken: return refuse(res, 409, "id-taken", "that submission id holds another submission");
        case ScoreDatabase::Stored::RecordingTaken:
            return refuse(res, 409, "already-submitted", "this run has already been submitted");
        }
    }

    void top(const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!isBoard(board)) return refuse(res, 404, "no-board", "there is no board \"" + board + "\"");
        int count = kDefaultTop;
        if (req.has_param("top")) {
            const std::string t = req.get_param_value("top");
            // The length test comes before stoi, so a long row of digits cannot overflow it. "100"
            // passes, "101" fails on range, "1000" on length, and "007" counts as 7.
            if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos || std::stoi(t) < 1 ||
                std::stoi(t) > kMaxTop)
                return refuse(res, 400, "bad-request", "top must be a whole number from 1 to 100");
            count = std::stoi(t);
        }
        json entries = json::array();
        for (const ScoreDatabase::Entry& e : db.top(board, count))
            entries.push_back({{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}, {"achievedAt", e.achievedAt}});
        answer(res, 200, {{"status", "ok"}, {"board", board}, {"entries", entries}});
    }

    // The route's pattern has already held the id to 64 lower-case hex digits, so only the board
    // needs testing. An unknown board and a player without a score are both 404, told apart by
    // "reason".
    void player(const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.matches[1], id = req.matches[2];
        if (!isBoard(board)) return refuse(res, 404, "no-board", "there is no board \"" + board + "\"");
        std::optional<ScoreDatabase::Standing> s = db.standing(board, id);
        if (!s) return refuse(res, 404, "no-score", "that player has no score on the " + board + " board");
        answer(res, 200, {{"status", "ok"}, {"board", board}, {"player", id}, {"name", s->name}, {"best", s->best}, {"rank", s->rank}});
    }

    // Every handler's faults become answers: the database away is 503, anything else 500.
    template <class Handler>
    httplib::Server::Handler guarded(Handler handler) {
        // Wraps a member function of Impl as an httplib handler. It captures `this`, so the Impl
        // must outlive the server's use of it.
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                (this->*handler)(req, res);
            } catch (const DatabaseUnavailable& e) {
                unavailable(res, e.what());
            } catch (const std::exception& e) {
                refuse(res, 500, "failed", std::string("the service failed: ") + e.what(), "error");
            }
        };
    }
};

BoardsService::BoardsService(ServiceConfig config, double databaseWaitSeconds) {
    // The database may still be starting beside the service.
    {
        // A separate connection, closed at the end of this block, so that the Impl and its game
        // probes start only once the schema is ready.
        ScoreDatabase probe(config.conninfo);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(databaseWaitSeconds);
        for (;;) {
            try {
                probe.prepareSchema();
                break;
            } catch (const DatabaseUnavailable& e) {
                // The deadline is tested after a failed try, so even a wait of 0 seconds makes one
                // attempt. Other exceptions are not retried and leave the constructor at once.
                if (std::chrono::steady_clock::now() >= deadline) throw std::runtime_error(e.what());
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
    }
    impl_ = std::make_unique<Impl>(std::move(config));
    Impl& i = *impl_;
    // Each submission holds a thread while it is queued or playing, so there is one for every such
    // place and 16 to spare for the rest. With the defaults that is 32 + 2 + 16 = 50. A smaller
    // pool would let waiting submissions starve the board and health requests.
    const size_t threads = i.config.queue + static_cast<size_t>(i.config.verifiers) + 16;
    i.server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // httplib stops reading past this and answers 413 itself; the error handler gives it a reason.
    i.server.set_payload_max_length(i.config.maxBody);
    // Small answers go out at once rather than waiting for the client's delayed ack.
    i.server.set_tcp_nodelay(true);
    // These bound the waits on the socket, not the handler, so a playback may take longer than 10
    // seconds.
    i.server.set_read_timeout(10);
    i.server.set_write_timeout(10);
    // httplib also calls this for error statuses the handlers set themselves. Those already have a
    // JSON body, which the first test keeps from being overwritten.
    i.server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413) return refuse(res, 413, "too-large", "the request is too large");
        if (res.status == 404) return refuse(res, 404, "not-found", "no such resource");
        refuse(res, res.status, "bad-request", "the request cannot be served", "error");
    });
    // A page on an allowed origin may read every answer, its Retry-After included; a
    // preflight is answered before routing, so it never reaches a handler.
    i.server.set_pre_routing_handler([&i](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
        if (!i.originAllowed(req)) {
            refuse(res, 403, "origin-not-allowed", "this service does not answer pages from that origin");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The preflight's Access-Control-Allow-Origin is not set here but by the post-routing
        // handler below. The signature header must be listed, or a browser will not send the
        // submission.
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        res.set_header("Access-Control-Allow-Headers", std::string("Content-Type, ") + kSignatureHeader);
        res.set_header("Access-Control-Max-Age", "600");
        return httplib::Server::HandlerResponse::Handled;
    });
    i.server.set_post_routing_handler([&i](const httplib::Request& req, httplib::Response& res) {
        // Set even for origins that are not allowed, since the headers below depend on the origin
        // and a cache must not reuse one origin's answer for another.
        res.set_header("Vary", "Origin");
        if (!i.originAllowed(req)) return;
        res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
        res.set_header("Access-Control-Expose-Headers", "Retry-After");
    });
    i.server.Post("/v1/scores", i.guarded(&Impl::submit));
    // [a-z]+ cannot match a slash, so this route does not catch the player paths of the next one.
    i.server.Get(R"(/v1/boards/([a-z]+))", i.guarded(&Impl::top));
    i.server.Get(R"(/v1/boards/([a-z]+)/players/([0-9a-f]{64}))", i.guarded(&Impl::player));
    // Does not ask the database, so it answers even while the database is away.
    i.server.Get("/v1/health", [&i](const httplib::Request&, httplib::Response& res) {
        answer(res, 200, {{"status", "ok"}, {"fingerprint", i.verifier.fingerprint()}, {"fingerprints", i.verifier.fingerprints()}, {"waiting", i.queue.waiting()}});
    });
    // For port 0 the system picks one and port() reports it. Either way a failed bind leaves a
    // value of 0 or less, which the next test turns into an exception.
    if (i.config.port == 0) port_ = i.server.bind_to_any_port(i.config.listen);
    else port_ = i.server.bind_to_port(i.config.listen, i.config.port) ? i.config.port : -1;
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + i.config.listen + ":" + std::to_string(i.config.port));
}

// Defined here because the unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
BoardsService::~BoardsService() = default;

const std::string& BoardsService::fingerprint() const { return impl_->verifier.fingerprint(); }

// Blocks the calling thread until the server stops, so stop() has to come from another one.
bool BoardsService::run() { return impl_->server.listen_after_bind(); }

void BoardsService::stop() { impl_->server.stop(); }

} // namespace boards
