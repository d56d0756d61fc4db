/*
 * Signs in a local profile, stores its scores and fills the leaderboard screen without holding up
 * a frame. Work goes round a loop: a main-thread call posts a job to worker_, the job returns a
 * closure, pump() delivers that closure, and the closure posts the final step to deferred_ for a
 * later frame. Jobs work on store_ and on copies, while members such as inFlight_ and screen_ are
 * left to the main thread. initialize() must come before authenticate(), and a score is accepted
 * only after a sign-in has succeeded.
 */
#include "game/services/LocalGameServices.h"

#include <chrono>

#include <utility>

#include "engine/Engine.h"
#include "game/services/BoardsClient.h"
#include "game/services/OnlineBoards.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/services/ServiceScreen.h"

namespace {
constexpr const char* kScreenTemplate = "UI_Leaderboard";
constexpr const char* kDatabaseFile = "leaderboard.db";
} // namespace

LocalGameServices::LocalGameServices(eng::Engine& engine, Social& social, std::string mode, std::string profileName)
    : engine_(engine),
      social_(social),
      mode_(mode.empty() ? "local" : std::move(mode)),
      profileName_(std::move(profileName)),
      deferred_(engine.time()),
      store_(engine.config().dataDir + "/" + kDatabaseFile) {}

LocalGameServices::~LocalGameServices() {
    // Another client may have activated itself since; its registration must stay.
    if (social_.provider() == this) social_.setProvider(nullptr);
}

void LocalGameServices::debug(const std::string& line) {
    if (debugLogging_) engine_.log().info("game services: " + line);
}

void LocalGameServices::initialize(const GameServicesConfiguration& configuration) {
    initialized_ = true;
    debug(std::string("initialised (saved games ") + (configuration.savedGames ? "on" : "off") + ", e-mail " +
          (configuration.requestEmail ? "requested" : "not requested") + ")");
}

void LocalGameServices::activate() {
    social_.setProvider(this);
    debug("active");
}

void LocalGameServices::setBoards(std::string normal, std::string pro) {
    normalBoard_ = std::move(normal);
    proBoard_ = std::move(pro);
}

void LocalGameServices::authenticate(SignInInteractivity, std::function<void(SignInStatus)> done) {
    ++signInAttempts_;
    // Decided at the time of the call, so an initialize() that comes between the call and its
    // answer does not rescue the attempt. Any mode other than "signed-out" succeeds.
    auto status = !initialized_ || mode_ == "signed-out" ? SignInStatus::Failed : SignInStatus::Success;
    // The first sign-in takes 0.3 seconds; once signed in the delay is 0, which still means a
    // later frame, never inside this call.
    deferred_.post(signedIn_ ? 0 : kSignInSeconds, [this, status, done = std::move(done)] {
        // A sign-in is never undone: a failed attempt after a successful one leaves signedIn_
        // true.
        signedIn_ = signedIn_ || status == SignInStatus::Success;
        debug(status == SignInStatus::Success ? "signed in as " + profileName_ : "sign-in failed");
        if (done) done(status);
    });
}

void LocalGameServices::reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
    if (!signedIn_) {
        engine_.log().info("game services: score " + std::to_string(score) + " not reported: not signed in");
        // The refusal is posted too, so that done is not run inside the caller's own call.
        deferred_.post(0, [done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // Counts a report once, however many attempts it takes; finish() counts it down when it is
    // stored or given up, and settle() waits on the number.
    ++inFlight_;
    submit({score, leaderboardId, profileName_, 1, std::move(done)});
}

void LocalGameServices::submit(Report report) {
    // The report moves with the work, to the worker, back in the result and on to finish(), so a
    // retry still has the score, the board, the attempt number and the callback.
    worker_.post([this, report = std::move(report)]() mutable -> BackgroundWorker::Result {
        ScoreStore::Outcome outcome = store_.add(report.board, report.player, report.score);
        return [this, report = std::move(report), outcome]() mutable {
            // Through the deferred calls, so the answer never lands in the frame it was asked in.
            deferred_.post(0, [this, report = std::move(report), outcome]() mutable { finish(std::move(report), outcome); });
        };
    });
}

void LocalGameServices::finish(Report report, const ScoreStore::Outcome& outcome) {
    eng::Log& log = engine_.log();
    if (!outcome.recovered.empty()) log.warning("leaderboard: " + outcome.recovered);
    std::string what = "score " + std::to_string(report.score) + " for \"" + report.board + "\"";
    // With kReportAttempts at 4, busy answers to attempts 1, 2 and 3 are tried again; a fourth
    // falls through and the report is given up. Failures other than Busy are not retried.
    if (outcome.status == ScoreStore::Status::Busy && report.attempt < kReportAttempts) {
        log.info("leaderboard: " + what + " waits: " + outcome.message + " (attempt " + std::to_string(report.attempt) +
                 " of " + std::to_string(kReportAttempts) + ")");
        ++report.attempt;
        deferred_.post(kRetrySeconds, [this, report = std::move(report)]() mutable { submit(std::move(report)); });
        return;
    }
    // Reached only when the report's fate is settled, since a retry has returned above and stays
    // counted.
    --inFlight_;
    if (!outcome.ok()) log.warning("leaderboard: " + what + " was not stored: " + outcome.message);
    else debug(what + " stored");
    if (report.done) report.done(outcome.ok());
}

bool LocalGameServices::leaderboardShown() const { return static_cast<bool>(screen_); }

void LocalGameServices::showLeaderboardUI() {
    // One screen at a time: while it is open, further requests do nothing.
    if (screen_) return;
    auto* screen = instantiateServiceScreen<S_LeaderboardScreen>(engine_, kScreenTemplate, "S_LeaderboardScreen");
    if (!screen) return;
    screen_ = screen;
    screen->showLoading();
    readBoards();
}

void LocalGameServices::readBoards() {
    std::string address = online_ ? online_->address() : std::string();
    std::string onlineId = online_ ? online_->playerId() : std::string();
#ifdef __EMSCRIPTEN__
    // The page's fetch answers on a later frame; the local boards are read only when the
    // online ones cannot be.
    if (!address.empty()) {
        const BoardsClient client(address);
        // Each answer tests this token before it touches a member, because `this` may no longer be
        // valid. The online boards are shown only as a pair: if either request fails, both local
        // boards are read instead.
        std::weak_ptr<bool> alive = alive_;  // the answers may come after this object is gone
        client.board("normal", onlineId, [this, alive, client, onlineId](std::optional<ScoreStore::Board> n, std::string) {
            if (alive.expired()) return;
            if (!n) return readLocalBoards("Leaderboards (offline)");
            client.board("pro", onlineId, [this, alive, n](std::optional<ScoreStore::Board> p, std::string) {
                if (alive.expired()) return;
                if (!p) return readLocalBoards("Leaderboards (offline)");
                showOnlineBoards(*n, *p);
            });
        });
        return;
    }
#else
    if (!address.empty()) {
        // The address and the id are copied in so that the job does not read online_ from the
        // worker thread. The pro board is not asked for when the normal one has failed.
        worker_.post([this, address, onlineId]() -> BackgroundWorker::Result {
            BoardsClient client(address);
            std::string error;
            std::optional<ScoreStore::Board> n = client.board("normal", onlineId, error);
            std::optional<ScoreStore::Board> p = n ? client.board("pro", onlineId, error) : std::nullopt;
            if (n && p) return [this, b0 = *n, b1 = *p] { showOnlineBoards(b0, b1); };
            return [this] { readLocalBoards("Leaderboards (offline)"); };
        });
        return;
    }
#endif
    // An empty title leaves the screen's own title as it is.
    readLocalBoards({});
}

void LocalGameServices::showOnlineBoards(const ScoreStore::Board& normal, const ScoreStore::Board& pro) {
    // Read when the boards arrive, so a sign-in completed during the fetch still counts.
    const std::string player = signedIn_ ? profileName_ : std::string();
    deferred_.post(0, [this, player, normal, pro] {
        if (!screen_) return;  // closed before the boards arrived
        screen_->setTitle("Online leaderboards");
        screen_->showBoards(normal, pro, player);
    });
}

void LocalGameServices::readLocalBoards(const std::string& title) {
    std::string player = signedIn_ ? profileName_ : std::string();
    // The board names and the player are copied on the main thread, so setBoards() or a sign-in
    // during the read cannot change them under the worker.
    worker_.post([this, player, title, normal = normalBoard_, pro = proBoard_]() -> BackgroundWorker::Result {
        ScoreStore::Board boards[2];
        ScoreStore::Outcome outcomes[2] = {store_.read(normal, player, boards[0]), store_.read(pro, player, boards[1])};
        return [this, player, title, b0 = boards[0], b1 = boards[1], o0 = outcomes[0], o1 = outcomes[1]] {
            deferred_.post(0, [this, player, title, b0, b1, o0, o1] {
                // Logged before the screen is looked at, so trouble with the database is recorded
                // even if the player has closed the screen.
                for (const auto* o : {&o0, &o1}) {
                    if (!o->recovered.empty()) engine_.log().warning("leaderboard: " + o->recovered);
                    if (!o->ok()) engine_.log().warning("leaderboard: cannot read the boards: " + o->message);
                }
                if (!screen_) return;  // closed before the boards arrived
                if (!title.empty()) screen_->setTitle(title);
                if (o0.ok() && o1.ok()) screen_->showBoards(b0, b1, player);
                else screen_->showError("The leaderboards cannot be read now");
            });
        };
    });
}

int LocalGameServices::settle(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // One pass takes a report through the worker, its result and finish(). If the database is
    // busy, runAll's first round runs finish(), which posts the retry, and its second round
    // submits it, so the next pass waits for the new job. runAll takes all deferred calls, so
    // pending sign-in answers and screen updates run here as well.
    while (inFlight_ > 0 && std::chrono::steady_clock::now() < deadline) {
        worker_.waitIdle();
        worker_.deliver();
        // A retry's second apart is not waited for here; the database's own busy wait is.
        deferred_.runAll(4);
    }
    if (inFlight_ > 0)
        engine_.log().warning("leaderboard: " + std::to_string(inFlight_) +
                              " score report(s) could not be stored before the game ended and are lost");
    return inFlight_;
}

void LocalGameServices::pump() {
    // Results delivered here post their last step under the current frame's number, so the pump
    // below holds them until a later frame.
    worker_.deliver();
    deferred_.pump();
}
