/*
 * Polls the coin total each frame, mirrors it in the label and starts a timer that swells the icon
 * when the total has risen.
 */
#include "game/ui/menu/S_CoinBalance.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"
#include "game/ui/menu/MenuScreen.h"

void S_CoinBalance::describe(eng::Fields& f) {
    f("Count", Count);
    f("Icon", Icon);
}

void S_CoinBalance::start() {
    seen_ = S_Instance::totalCoins;
    MenuScreen::show(Count, seen_);
}

void S_CoinBalance::update() {
    // Must compare before seen_ is refreshed on the next line, or no rise would be noticed. A
    // further rise restarts the pulse.
    if (S_Instance::totalCoins > seen_) left_ = kSeconds;
    seen_ = S_Instance::totalCoins;
    MenuScreen::show(Count, seen_);
    if (left_ <= 0 || !Icon) return;
    left_ = std::max(0.0f, left_ - time().unscaledDeltaTime());
    // Half the time left gives 1.2; the clamp to 0 above makes the last step exactly 1.
    const float scale = 1 + (kPeak - 1) * (left_ / kSeconds);
    Icon->setLocalScale({scale, scale, 1});
}
