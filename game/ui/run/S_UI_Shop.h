#pragma once
// The rewarded-coins screen: the balance, a video button and a back button to More. Each
// completed video adds 150 coins and saves at once; a skipped or undetermined one gives
// nothing. The balance label follows totalCoins every frame.
//
// The video itself comes from the rewarded-ad service, whose listener this screen becomes
// when the service is bound in; until then AdClicked logs and the reward rule is reached
// through RewardForShow, which the show-completed callback calls.
#include "engine/core/Component.h"
#include "game/ui/run/S_UI_Revive.h"  // ShowCompletion, the ad service's answer

namespace eng {
class Text;
struct Template;
} // namespace eng

class S_UI_Shop : public eng::Component {
public:
    static constexpr int kReward = 150;
    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;

    void AdClicked();
    void BackClicked();
    // The reward rule of the show-completed callback (the placement is not looked at).
    void RewardForShow(ShowCompletion state);

    eng::ObjectRef UI_ref;
    const eng::Template* UI_More_ref = nullptr;
    eng::Ref<eng::Text> totalCoinstxt;
};
