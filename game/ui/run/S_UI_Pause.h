#pragma once
// The heads-up display ("UI_HUD"): this run's coins and score, rewritten from the registry
// every frame, and the pause button.
//
// Pausing stops the run, not the clock: the run pauses (PlayerSpeed 0) and the pause menu opens;
// physics goes on, so a character in the air still falls. The pause button is the display's
// cancel button, so the back key (Escape, a phone's back button) presses it while the display
// is the screen on top. The window losing focus during a run presses it too; while it has no
// focus the engine's frames carry no time, and on the player's return the pause menu is
// open. "During a run" means the run is running: a stopped character (dead, paused, between
// scenes) is not paused again.
#include "engine/core/Component.h"

namespace eng {
class Text;
struct Template;
}

class S_UI_Pause : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    // Makes this display the registry's UI_Pause_ref, the overlay a revive screen removes.
    void start() override;
    void update() override;

    // The pause button: stops the run and opens UI_PauseMenu at the world origin. Does
    // nothing while a pause menu it opened is still open, so a double press (a click and
    // Escape in the same frame) opens one menu, not two.
    void OnButtonClicked();

    const eng::Template* UI_PauseMenu = nullptr;
    eng::Ref<eng::Text> Coin_Counter;
    eng::Ref<eng::Text> ScoreValue;

private:
    eng::ObjectRef openMenu;
};
