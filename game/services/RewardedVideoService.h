#pragma once
// The rewarded-video ad service as the game sees it: the calls it makes and the eight
// callbacks it listens to. A platform client implements RewardedVideoService; this build has
// the local one (LocalRewardedVideo.h).
//
// Timing, for every implementation: calls are made on the main thread and return at once;
// every callback comes later, on the main thread, in a later frame than the call that caused
// it (never inside it). A request may outlive the listener that made it: a callback whose
// listener has been destroyed is dropped.
#include <memory>
#include <string>

enum class AdInitializationError { Unknown, InternalError, InvalidArgument, NotSupported };
enum class AdLoadError { Unknown, NotInitialized, NotSupported, NoFill, InternalError };
enum class AdShowError { Unknown, NotInitialized, NotReady, AlreadyShowing, VideoPlayerError, InternalError };
enum class AdShowCompletionState { Completed, Skipped, Unknown };

const char* errorName(AdInitializationError e);
const char* errorName(AdLoadError e);
const char* errorName(AdShowError e);

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;

    // Initialisation.
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
    // Loading.
    virtual void OnPlacementLoaded(const std::string& placementId) = 0;
    virtual void OnPlacementFailedToLoad(const std::string& placementId, AdLoadError error,
                                         const std::string& message) = 0;
    // Showing.
    virtual void OnShowFailure(const std::string& placementId, AdShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, AdShowCompletionState state) = 0;

    // Expires when the listener is destroyed; services keep this, never the listener alone.
    std::weak_ptr<void> lifetime() const { return alive_; }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode, RewardedVideoListener& listener) = 0;
    virtual void load(const std::string& placementId, RewardedVideoListener& listener) = 0;
    virtual void show(const std::string& placementId, RewardedVideoListener& listener) = 0;
    // Hides the banner, keeping it for later.
    virtual void hideBanner() = 0;
};
