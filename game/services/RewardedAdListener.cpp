/*
 * Carries a video request from one callback to the next without keeping any state about it: a
 * press loads, the loaded callback shows, the show callback hides the banner, and the end of the
 * video goes to the reward hook. The service is looked up through the engine again at each step.
 * Where none is set up, the step ends there with an error in the log.
 */
#include "game/services/RewardedAdListener.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "game/services/Services.h"

void RewardedAdListener::describe(eng::Fields& f) { f.method("AdClicked", &RewardedAdListener::AdClicked); }

RewardedVideoService* RewardedAdListener::service() {
    if (Services* s = Services::of(engine())) return &s->video();
    log().error("rewarded video: no ad service is set up for this engine");
    return nullptr;
}

std::string RewardedAdListener::productName() {
    Services* s = Services::of(engine());
    return s ? s->settings().adServiceName : std::string();
}

void RewardedAdListener::start() {
    // Comes before the initialise call below, which passes gameId on to the service.
    if (Services* s = Services::of(engine())) gameId = s->settings().adGameId;
    if (RewardedVideoService* ads = service()) initializeIfNeeded(*ads);
}

void RewardedAdListener::initializeIfNeeded(RewardedVideoService& ads) {
    // Both start() and a press come through here, so the second test keeps an initialised service
    // from being initialised again.
    if (ads.isSupported() && !ads.isInitialized()) ads.initialize(gameId, testMode, *this);
}

void RewardedAdListener::AdClicked() { ShowRewardedVideo(myPlacementId); }

void RewardedAdListener::ShowRewardedVideo(const std::string& placementId) {
    if (placementId != myPlacementId) return;
    RewardedVideoService* ads = service();
    if (!ads) return;
    // Only a supported service waits for initialisation; an unsupported one goes on to load().
    if (ads->isSupported() && !ads->isInitialized()) return initializeIfNeeded(*ads);
    ads->load(myPlacementId, *this);
}

void RewardedAdListener::OnInitializationComplete() { log().info(productName() + " initialization complete."); }

void RewardedAdListener::OnInitializationFailed(AdInitializationError error, const std::string& message) {
    log().info(productName() + " Initialization Failed: " + errorName(error) + " - " + message);
}

void RewardedAdListener::OnPlacementLoaded(const std::string& placementId) {
    log().info("OnPlacementLoaded");
    if (RewardedVideoService* ads = service()) ads->show(placementId, *this);
}

void RewardedAdListener::OnPlacementFailedToLoad(const std::string& placementId, AdLoadError error,
                                                 const std::string& message) {
    log().info("Error showing Ad Unit " + placementId + ": " + errorName(error) + " - " + message);
}

void RewardedAdListener::OnShowFailure(const std::string&, AdShowError, const std::string&) {
    log().info("OnShowFailure");
}

void RewardedAdListener::OnShowStart(const std::string&) {
    log().info("OnShowStart");
    if (RewardedVideoService* ads = service()) ads->hideBanner();
}

void RewardedAdListener::OnShowClick(const std::string&) { log().info("OnShowClick"); }

// The state is passed on whatever it is, skipped videos included, so a screen's hook must test it
// before giving a reward.
void RewardedAdListener::OnShowComplete(const std::string&, AdShowCompletionState state) { OnShowCompleted(state); }
