#include "game/ui/run/S_UI_Shop.h"

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"
#include "game/ui/menu/MenuScreen.h"

void S_UI_Shop::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("UI_More_ref", UI_More_ref);
    f("totalCoinstxt", totalCoinstxt);
    f.method("AdClicked", &S_UI_Shop::AdClicked);
    f.method("BackClicked", &S_UI_Shop::BackClicked);
}

void S_UI_Shop::start() { MenuScreen::show(totalCoinstxt, S_Instance::totalCoins); }

void S_UI_Shop::update() { MenuScreen::show(totalCoinstxt, S_Instance::totalCoins); }

void S_UI_Shop::AdClicked() {
    if (!UI_ref) return;
    // Seam for the rewarded-ad service: ShowRewardedVideo("Rewarded_Android") with this
    // screen as the listener, whose show-completed callback calls RewardForShow.
    log().info("menu: rewarded videos are not available in this build");
}

void S_UI_Shop::BackClicked() { MenuScreen::replace(*this, UI_More_ref, UI_ref); }

void S_UI_Shop::RewardForShow(ShowCompletion state) {
    if (state != ShowCompletion::Completed) return;
    MenuScreen::addCoins(kReward);
    S_Instance::Save();
}
