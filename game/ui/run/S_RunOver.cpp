/*
 * Shows the finished run's score, and on Retry resets the run's registry values before loading the
 * run scene.
 */
#include "game/ui/run/S_RunOver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"

void S_RunOver::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("ScoreText", ScoreText);
    f.method("RetryClicked", &S_RunOver::RetryClicked);
}

void S_RunOver::start() {
    engine().destroy(S_Instance::UI_Pause_ref);
    if (ScoreText) ScoreText->setText(std::to_string(S_Instance::Score));
}

void S_RunOver::RetryClicked() {
    // These fields are static and outlast a scene change, so the old run's values would otherwise
    // still be there when the scene loads.
    S_Instance::adWatched = false;
    S_Instance::coinPrice = 50;
    S_Instance::Coins = 0;
    S_Instance::Score = 0;
    S_Instance::PlayerSpeed = 10;
    ++S_Instance::numParties;
    S_Instance::StockedTimeScale = S_Instance::promod ? 1.5f : 1.0f;
    time().setTimeScale(1);
    engine().destroy(UI_ref);
    engine().scenes().load("Scene_N");
}
