#pragma once
// The rewarded-video protocol shared by every screen that offers a video (the revive screen
// and the rewarded-coins screen derive from it):
//   - start() (before the screen's first frame): if the service is supported and not yet
//     initialised, initialise it with gameId, testMode and this component as listener. A
//     derived screen that overrides start() calls RewardedAdListener::start() first.
//   - AdClicked(), for the video button: ShowRewardedVideo(myPlacementId).
//   - ShowRewardedVideo(id): any id but myPlacementId does nothing; a supported service that
//     is not initialised is only initialised (the player presses again); otherwise the
//     placement is loaded, and shown as soon as it has loaded.
//   - the eight callbacks, each writing its log line; show started hides the banner.
//   - OnShowCompleted(state), the one hook: each screen applies its own reward rule there.
// A derived screen's describe() calls RewardedAdListener::describe(f), which names AdClicked.
//
// The service is the one lent to the engine (Services.h). Callbacks arrive on the main thread
// in later frames; once this component is destroyed, none reach it.
#include <string>

#include "engine/core/Component.h"
#include "game/services/RewardedVideoService.h"

class RewardedAdListener : public eng::Component, public RewardedVideoListener {
public:
    void describe(eng::Fields& f) override;
    void start() override;

    // Virtual, so a screen that adds a test of its own before the protocol (the rewarded-coins
    // screen) is what the video button calls.
    virtual void AdClicked();
    void ShowRewardedVideo(const std::string& placementId);

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdInitializationError error, const std::string& message) override;
    void OnPlacementLoaded(const std::string& placementId) override;
    void OnPlacementFailedToLoad(const std::string& placementId, AdLoadError error, const std::string& message) override;
    void OnShowFailure(const std::string& placementId, AdShowError error, const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, AdShowCompletionState state) override;

protected:
    // The reward rule: completed, skipped or undetermined (AdShowCompletionState::Unknown).
    virtual void OnShowCompleted(AdShowCompletionState state) {}

    // The service lent to the engine, or nullptr (logged).
    RewardedVideoService* service();

private:
    void initializeIfNeeded(RewardedVideoService& ads);
    std::string productName();

    std::string gameId;
    bool testMode = false;
    std::string myPlacementId = "Rewarded_Android";
};
