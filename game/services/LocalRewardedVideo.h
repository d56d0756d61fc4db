#pragma once
// The rewarded-video service run locally. Initialising and loading take a short real delay;
// showing plays the overlay of S_RewardedVideoOverlay.h over the game for its `Seconds` of
// real time and reports completed when it runs out, skipped when its skip button is pressed
// (or the back key, which presses skip), and undetermined when the overlay is removed under
// it. Losing the focus pauses the video, as it pauses the game; it goes on when the player is
// back.
//
// The mode (a setting) picks which path every request takes, so each one can be played:
//   "local"        everything succeeds
//   "unsupported"  not supported; initialise and load fail
//   "fail-init"    initialisation fails
//   "fail-load"    loads fail (no video available)
//   "fail-show"    shows fail
// A show while another video plays, or of a placement not loaded, fails as well.
//
// pump() must be called once per frame on the main thread (Services does it from an engine
// frame hook); callbacks are delivered only there, and only for requests made in an earlier
// frame whose listener is still alive.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/services/DeferredCalls.h"
#include "game/services/RewardedVideoService.h"

namespace eng {
class Engine;
}
class S_RewardedVideoOverlay;

class LocalRewardedVideo : public RewardedVideoService {
public:
    struct Timing {
        double initializeSeconds = 0.5;
        double loadSeconds = 0.5;
    };

    LocalRewardedVideo(eng::Engine& engine, std::string mode, Timing timing);
    LocalRewardedVideo(eng::Engine& engine, std::string mode) : LocalRewardedVideo(engine, std::move(mode), Timing{}) {}

    bool isSupported() const override { return mode_ != "unsupported"; }
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode, RewardedVideoListener& listener) override;
    void load(const std::string& placementId, RewardedVideoListener& listener) override;
    void show(const std::string& placementId, RewardedVideoListener& listener) override;
    void hideBanner() override {
        calls_.push_back("hideBanner");
        ++bannerHides_;
    }

    void pump();

    // For tests and the state dump.
    bool showing() const { return showing_; }
    int bannerHides() const { return bannerHides_; }
    size_t pendingCallbacks() const { return deferred_.pending(); }
    // Every call made to the service, in order: "initialize", "load P", "show P", "hideBanner".
    const std::vector<std::string>& calls() const { return calls_; }

private:
    // Applies `effect` (the service's own state change) when due, then calls the listener if
    // it still exists.
    void post(RewardedVideoListener& listener, double delay, std::function<void(RewardedVideoListener&)> call,
              std::function<void()> effect = {});
    void showFailed(RewardedVideoListener& listener, const std::string& placementId, AdShowError error,
                    std::string message);
    void advanceVideo();
    void endVideo(AdShowCompletionState state);

    eng::Engine& engine_;
    std::string mode_;
    Timing timing_;
    DeferredCalls deferred_;
    bool initialized_ = false;
    std::set<std::string> loaded_;
    int bannerHides_ = 0;
    std::vector<std::string> calls_;

    bool showing_ = false;
    double videoLeft_ = 0;
    std::string showingPlacement_;
    std::weak_ptr<void> showingAlive_;
    RewardedVideoListener* showingListener_ = nullptr;
    eng::Ref<S_RewardedVideoOverlay> overlay_;
};
