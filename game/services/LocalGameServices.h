#pragma once
// The game-services client run locally: a local profile signs in (or, in the mode
// "signed-out", every sign-in fails), and the two leaderboards live in SQLite in
// "leaderboard.db" in the data directory (ScoreStore.h).
//
// Reports are written by a worker thread, so no frame waits for the disk; the result comes
// back on the main thread in a later frame. A database locked by another process is tried
// again, a second apart, a few times; a report that still cannot be stored, or that fails for
// another reason, is logged and its callback told false. A damaged database is set aside
// (logged) and a new one started. pump() must run once per frame on the main thread
// (Services does it). At the end of the session settle() gives the reports on their way a
// moment to arrive, so the last run's score is not lost with the process.
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "game/services/BackgroundWorker.h"
#include "game/services/DeferredCalls.h"
#include "game/services/GameServicesClient.h"
#include "game/services/ScoreStore.h"

namespace eng {
class Engine;
}
class S_LeaderboardScreen;
class OnlineBoards;

class LocalGameServices : public GameServicesClient {
public:
    static constexpr int kReportAttempts = 4;
    static constexpr double kRetrySeconds = 1.0;
    static constexpr double kSignInSeconds = 0.3;

    // `mode` is "local" or "signed-out"; `profileName` is the local player's display name.
    LocalGameServices(eng::Engine& engine, Social& social, std::string mode, std::string profileName);
    ~LocalGameServices() override;

    void initialize(const GameServicesConfiguration& configuration) override;
    void setDebugLogging(bool on) override { debugLogging_ = on; }
    void activate() override;
    void authenticate(SignInInteractivity mode, std::function<void(SignInStatus)> done) override;
    bool isAuthenticated() const override { return signedIn_; }
    void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void showLeaderboardUI() override;

    void pump();
    // The end of the session: waits, at most `seconds`, for the score reports still on their
    // way to the database (retries included), and logs the ones that did not get there.
    // Returns how many were lost.
    int settle(double seconds);

    // For tests: waits until the worker has run every job posted so far (results still
    // arrive through pump()).
    void waitForStore() { worker_.waitIdle(); }
    const std::string& databasePath() const { return store_.path(); }
    const std::string& profileName() const { return profileName_; }
    // The leaderboard identifiers the screen shows, normal first.
    void setBoards(std::string normal, std::string pro);
    bool leaderboardShown() const;
    // With online boards set, the leaderboard screen shows those when the service answers,
    // and the local boards marked "offline" when it does not.
    void setOnlineBoards(OnlineBoards* online) { online_ = online; }
    int signInAttempts() const { return signInAttempts_; }

private:
    struct Report {
        int64_t score;
        std::string board;
        std::string player;
        int attempt;
        std::function<void(bool)> done;
    };
    void submit(Report report);
    void finish(Report report, const ScoreStore::Outcome& outcome);
    void readBoards();
    void showOnlineBoards(const ScoreStore::Board& normal, const ScoreStore::Board& pro);
    // The local boards on the screen; `title` (when not empty) says they stand in for the online ones.
    void readLocalBoards(const std::string& title);
    void debug(const std::string& line);

    eng::Engine& engine_;
    Social& social_;
    std::string mode_;
    std::string profileName_;
    std::string normalBoard_, proBoard_;
    bool initialized_ = false;
    bool debugLogging_ = false;
    bool signedIn_ = false;
    int signInAttempts_ = 0;
    int inFlight_ = 0;  // reports posted and not yet stored or given up
    DeferredCalls deferred_;
    eng::Ref<S_LeaderboardScreen> screen_;
    OnlineBoards* online_ = nullptr;
#ifdef __EMSCRIPTEN__
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
#endif
    ScoreStore store_;         // used on the worker thread only
    BackgroundWorker worker_;  // last: stopped first, while the store still exists
};
