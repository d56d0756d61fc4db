/*
 * Wraps the shared video protocol with a guard before the video and a payment after it. The
 * payment changes totalCoins and never touches the label, because update shows the new balance
 * anyway.
 */
#include "game/ui/run/S_UI_Shop.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"
#include "game/state/Wallet.h"
#include "game/ui/menu/MenuScreen.h"

void S_UI_Shop::describe(eng::Fields& f) {
    RewardedAdListener::describe(f);
    f("UI_ref", UI_ref);
    f("UI_More_ref", UI_More_ref);
    f("totalCoinstxt", totalCoinstxt);
    f.method("BackClicked", &S_UI_Shop::BackClicked);
}

void S_UI_Shop::start() {
    RewardedAdListener::start();
    MenuScreen::show(totalCoinstxt, S_Instance::totalCoins);
}

void S_UI_Shop::update() { MenuScreen::show(totalCoinstxt, S_Instance::totalCoins); }

void S_UI_Shop::AdClicked() {
    if (!UI_ref) return;
    RewardedAdListener::AdClicked();
}

void S_UI_Shop::BackClicked() { MenuScreen::replace(*this, UI_More_ref, UI_ref); }

void S_UI_Shop::OnShowCompleted(AdShowCompletionState state) {
    if (state != AdShowCompletionState::Completed) return;
    // Earned before the save, so the reward is in what is written.
    Wallet::Earn(kReward);
    S_Instance::Save();
}
