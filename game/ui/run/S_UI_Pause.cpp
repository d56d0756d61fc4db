/*
 * Feeds the registry's coins and score to their labels, and sends both the button and a lost focus
 * through OnButtonClicked, so the two ways of pausing share one check against a second menu.
 */
#include "game/ui/run/S_UI_Pause.h"

#include <string>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"

void S_UI_Pause::describe(eng::Fields& f) {
    f("UI_PauseMenu", UI_PauseMenu);
    f("Coin_Counter", Coin_Counter);
    f("ScoreValue", ScoreValue);
    f.method("OnButtonClicked", &S_UI_Pause::OnButtonClicked);
}

void S_UI_Pause::start() { S_Instance::UI_Pause_ref = &gameObject(); }

void S_UI_Pause::update() {
    if (Coin_Counter) Coin_Counter->setText(std::to_string(S_Instance::Coins));
    if (ScoreValue) ScoreValue->setText(std::to_string(S_Instance::Score));
    if (Run::Running() && input().focusLost()) OnButtonClicked();
}

void S_UI_Pause::OnButtonClicked() {
    // openMenu reads as empty again once its menu is destroyed, so the button works after a resume
    // though nothing here clears it.
    if (openMenu) return;
    Run::Pause();
    if (!UI_PauseMenu) {
        log().error("UI_HUD: no pause menu is set");
        return;
    }
    openMenu = engine().instantiate(*UI_PauseMenu, {0, 0, 0}, 0);
}
