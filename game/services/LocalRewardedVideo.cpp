/*
 * Acts as a rewarded-video service inside the game, with mode_ choosing which step fails. Each
 * request is noted in calls_, and its answer is posted to the listener for a later frame.
 * initialized_ and loaded_ change only when the matching answer falls due, so a caller must wait
 * for the initialisation answer before load() and for the load answer before show(). show() puts
 * up an overlay, advanceVideo() counts it down on each pump(), and endVideo() removes it and posts
 * the completion.
 */
#include "game/services/LocalRewardedVideo.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/Fields.h"
#include "game/services/S_RewardedVideoOverlay.h"
#include "game/services/ServiceScreen.h"

namespace {
constexpr const char* kOverlayTemplate = "UI_RewardedVideo";
} // namespace

const char* errorName(AdInitializationError e) {
    // There is no default label, so a compiler with switch warnings can point to an enumerator
    // that has no name yet. Unknown, like a value outside the enumeration, leaves the switch for
    // the last return. The two overloads below work the same way.
    switch (e) {
    case AdInitializationError::InternalError: return "INTERNAL_ERROR";
    case AdInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdInitializationError::NotSupported: return "NOT_SUPPORTED";
    case AdInitializationError::Unknown: break;
    }
    return "UNKNOWN";
}

const char* errorName(AdLoadError e) {
    switch (e) {
    case AdLoadError::NotInitialized: return "NOT_INITIALIZED";
    case AdLoadError::NotSupported: return "NOT_SUPPORTED";
    case AdLoadError::NoFill: return "NO_FILL";
    case AdLoadError::InternalError: return "INTERNAL_ERROR";
    case AdLoadError::Unknown: break;
    }
    return "UNKNOWN";
}

const char* errorName(AdShowError e) {
    switch (e) {
    case AdShowError::NotInitialized: return "NOT_INITIALIZED";
    case AdShowError::NotReady: return "NOT_READY";
    case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case AdShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case AdShowError::InternalError: return "INTERNAL_ERROR";
    case AdShowError::Unknown: break;
    }
    return "UNKNOWN";
}

LocalRewardedVideo::LocalRewardedVideo(eng::Engine& engine, std::string mode, Timing timing)
    : engine_(engine), mode_(mode.empty() ? "local" : std::move(mode)), timing_(timing), deferred_(engine.time()) {}

void LocalRewardedVideo::post(RewardedVideoListener& listener, double delay,
                              std::function<void(RewardedVideoListener&)> call, std::function<void()> effect) {
    // The effect runs first, so a listener that calls load() from its initialisation answer
    // already finds initialized_ set. It also runs when the listener is gone: the service's state
    // advances and only the callback is skipped. The bare pointer is used only after the lifetime
    // token has shown that the listener still exists.
    deferred_.post(delay, [effect = std::move(effect), alive = listener.lifetime(), l = &listener, call = std::move(call)] {
        if (effect) effect();
        if (alive.lock()) call(*l);
    });
}

void LocalRewardedVideo::initialize(const std::string& gameId, bool testMode, RewardedVideoListener& listener) {
    calls_.push_back("initialize");
    if (!isSupported()) {
        post(listener, 0, [](RewardedVideoListener& l) {
            l.OnInitializationFailed(AdInitializationError::NotSupported, "rewarded video is not supported here");
        });
    } else if (gameId.empty()) {
        post(listener, timing_.initializeSeconds, [](RewardedVideoListener& l) {
            l.OnInitializationFailed(AdInitializationError::InvalidArgument, "the game identifier is empty");
        });
    } else if (mode_ == "fail-init") {
        post(listener, timing_.initializeSeconds, [](RewardedVideoListener& l) {
            l.OnInitializationFailed(AdInitializationError::InternalError, "the ad service did not answer");
        });
    } else {
        // A repeated initialisation skips the wait but is still answered, in a later frame.
        post(listener, initialized_ ? 0 : timing_.initializeSeconds,
             [](RewardedVideoListener& l) { l.OnInitializationComplete(); }, [this] { initialized_ = true; });
    }
}

void LocalRewardedVideo::load(const std::string& placementId, RewardedVideoListener& listener) {
    calls_.push_back("load " + placementId);
    // Capturing by reference is enough here because fail is called only within load(); the call it
    // posts copies the placement, error and message it needs later.
    auto fail = [&](double delay, AdLoadError error, std::string message) {
        post(listener, delay, [placementId, error, message](RewardedVideoListener& l) {
            l.OnPlacementFailedToLoad(placementId, error, message);
        });
    };
    // The first matching case decides the answer. Only a successful load puts the placement in
    // loaded_, and only once loadSeconds have passed, so a show() before then gets NotReady.
    if (!isSupported()) fail(0, AdLoadError::NotSupported, "rewarded video is not supported here");
    else if (!initialized_) fail(0, AdLoadError::NotInitialized, "the ad service is not initialised");
    else if (mode_ == "fail-load") fail(timing_.loadSeconds, AdLoadError::NoFill, "no video is available now");
    else
        post(listener, timing_.loadSeconds, [placementId](RewardedVideoListener& l) { l.OnPlacementLoaded(placementId); },
             [this, placementId] { loaded_.insert(placementId); });
}

void LocalRewardedVideo::showFailed(RewardedVideoListener& listener, const std::string& placementId, AdShowError error,
                                    std::string message) {
    post(listener, 0, [placementId, error, message = std::move(message)](RewardedVideoListener& l) {
        l.OnShowFailure(placementId, error, message);
    });
}

void LocalRewardedVideo::show(const std::string& placementId, RewardedVideoListener& listener) {
    calls_.push_back("show " + placementId);
    // An unsupported platform is answered with NotInitialized here, whereas load() answers it with
    // NotSupported.
    if (!isSupported() || !initialized_)
        return showFailed(listener, placementId, AdShowError::NotInitialized, "the ad service is not initialised");
    // Tested before the mode and the loaded placements, so a second show() during a video gets
    // AlreadyShowing whatever else is wrong.
    if (showing_) return showFailed(listener, placementId, AdShowError::AlreadyShowing, "another video is showing");
    if (mode_ == "fail-show")
        return showFailed(listener, placementId, AdShowError::VideoPlayerError, "the video could not be played");
    if (!loaded_.count(placementId))
        return showFailed(listener, placementId, AdShowError::NotReady, "the placement has not been loaded");

    auto* overlay = instantiateServiceScreen<S_RewardedVideoOverlay>(engine_, kOverlayTemplate, "S_RewardedVideoOverlay");
    if (!overlay) return showFailed(listener, placementId, AdShowError::InternalError, "the video player is missing");
    // The video plays over whatever comes next, as a platform's player would.
    engine_.dontDestroyOnLoad(&overlay->gameObject());
    // A load is good for one show: the same placement must be loaded again before its next video.
    // The erase comes after the overlay test, so a missing player does not use up the load.
    loaded_.erase(placementId);
    overlay->showSecondsLeft(overlay->Seconds);
    overlay_ = overlay;
    showing_ = true;
    videoLeft_ = overlay->Seconds;
    showingPlacement_ = placementId;
    // The token is kept beside the bare pointer, which may be followed only while the token can
    // still be locked.
    showingAlive_ = listener.lifetime();
    showingListener_ = &listener;
    post(listener, 0, [placementId](RewardedVideoListener& l) { l.OnShowStart(placementId); });
}

// Each way a video can end comes through here. The showing state is cleared before the completion
// is posted, so a listener that calls show() from OnShowComplete is not told that a video is
// already showing.
void LocalRewardedVideo::endVideo(AdShowCompletionState state) {
    if (overlay_) engine_.destroy(overlay_.gameObject());
    overlay_ = nullptr;
    showing_ = false;
    // The listener is posted to through its lifetime token, so a destroyed one is skipped.
    if (auto alive = showingAlive_.lock())
        post(*showingListener_, 0, [placement = showingPlacement_, state](RewardedVideoListener& l) {
            l.OnShowComplete(placement, state);
        });
    showingListener_ = nullptr;
}

void LocalRewardedVideo::advanceVideo() {
    if (!showing_) return;
    // Losing the focus pauses the video with the game: while the window has none, frames
    // carry no time, so the clock below stands still until the player is back.
    if (!overlay_) return endVideo(AdShowCompletionState::Unknown);
    // A skip ends the video at once, so clicks not yet collected in the same frame are not
    // reported.
    if (overlay_->takeSkip()) return endVideo(AdShowCompletionState::Skipped);
    // Each click gets its own OnShowClick; the count is taken from the overlay even if the
    // listener is gone.
    for (int clicks = overlay_->takeVideoClicks(); clicks > 0; --clicks)
        if (showingAlive_.lock())
            post(*showingListener_, 0, [placement = showingPlacement_](RewardedVideoListener& l) {
                l.OnShowClick(placement);
            });
    // Unscaled time, so the video runs on while the game's time scale is 0. With 0.01 seconds
    // left, a frame of 0.016 brings this to -0.006 and the video ends as Completed.
    videoLeft_ -= engine_.time().unscaledDeltaTime();
    if (videoLeft_ <= 0) return endVideo(AdShowCompletionState::Completed);
    overlay_->showSecondsLeft(videoLeft_);
}

void LocalRewardedVideo::pump() {
    // Answers posted by this step carry the current frame's number, so the pump below leaves them
    // for a later frame. Calls due together run in the order they were posted, which keeps
    // OnShowStart ahead of OnShowComplete.
    advanceVideo();
    deferred_.pump();
}
