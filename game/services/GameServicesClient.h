#pragma once
// The game-services client as the game sees it: configuration, initialisation, debug logging,
// activation as the provider of the platform's social interface, and sign-in. Score reports
// and the leaderboard screen go through the social interface (Social), which serves whichever
// client activated itself last. A platform client implements these; this build has the local
// one (LocalGameServices.h).
//
// Timing: every call returns at once. Completion callbacks come later, on the main thread,
// never inside the call; isAuthenticated() answers at once.
#include <cstdint>
#include <functional>
#include <string>

struct GameServicesConfiguration {
    bool savedGames = false;
    bool requestEmail = false;
};

enum class SignInInteractivity { NoPrompt, CanPromptOnce, CanPromptAlways };
enum class SignInStatus { Success, Canceled, Failed };

// What the social interface forwards to its provider.
class SocialProvider {
public:
    virtual ~SocialProvider() = default;
    virtual void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
    virtual void showLeaderboardUI() = 0;
};

class GameServicesClient : public SocialProvider {
public:
    virtual void initialize(const GameServicesConfiguration& configuration) = 0;
    virtual void setDebugLogging(bool on) = 0;
    // From now on the social interface is served by this client.
    virtual void activate() = 0;
    virtual void authenticate(SignInInteractivity mode, std::function<void(SignInStatus)> done) = 0;
    virtual bool isAuthenticated() const = 0;
};

// The platform's generic social interface. Without an active provider a report is dropped
// and the screen not shown, each with a log line (nothing has been set up to serve them).
class Social {
public:
    explicit Social(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
    void setProvider(SocialProvider* provider) { provider_ = provider; }
    SocialProvider* provider() const { return provider_; }

    void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
        if (provider_) provider_->reportScore(score, leaderboardId, std::move(done));
        else log_("score " + std::to_string(score) + " not reported: no game-services client is active");
    }
    void showLeaderboardUI() {
        if (provider_) provider_->showLeaderboardUI();
        else log_("leaderboards not shown: no game-services client is active");
    }

private:
    std::function<void(const std::string&)> log_;
    SocialProvider* provider_ = nullptr;
};
