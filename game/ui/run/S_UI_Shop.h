#pragma once
// The rewarded-coins screen: the balance, a video button and a back button to More. Each
// completed video adds 150 coins and saves at once; a skipped or undetermined one gives
// nothing. The balance label follows totalCoins every frame.
//
// The video comes from the rewarded-ad service through the protocol this screen shares
// with the revive screen (RewardedAdListener).
#include "game/services/RewardedAdListener.h"

namespace eng {
class Text;
struct Template;
} // namespace eng

class S_UI_Shop : public RewardedAdListener {
public:
    static constexpr int kReward = 150;
    void describe(eng::Fields& f) override;
    // The protocol's set-up (initialise the ad service if needed), then the balance.
    void start() override;
    void update() override;

    // The protocol's video press, except that nothing happens once UI_ref is gone.
    void AdClicked() override;
    void BackClicked();
    // The reward rule of the show-completed callback (the placement is not looked at).
    void OnShowCompleted(AdShowCompletionState state) override;

    eng::ObjectRef UI_ref;
    const eng::Template* UI_More_ref = nullptr;
    eng::Ref<eng::Text> totalCoinstxt;
};
