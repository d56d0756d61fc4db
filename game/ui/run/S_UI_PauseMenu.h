#pragma once
// The pause menu, opened by the heads-up display's pause button: resume, home (leave the run
// for "Menu" without any end-of-run bookkeeping or save) and bug report (opens the form in
// the system browser; the run stays paused). The back key presses resume, its cancel button.
// While the menu exists PlayerSpeed is 0, whatever frame it opened in.
#include <string>

#include "engine/core/Component.h"

class S_UI_PauseMenu : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    // Makes UI_prefab the registry's UI_Pause_ref, so a death while paused removes the menu,
    // and stops the run (again, when a scene's start-up set-up ran after the pause button).
    void start() override;

    // The run resumes at the fixed running speed (not a remembered one), and the menu goes.
    void ResumeClicked();
    // The run is abandoned (time scale 1), the menu goes, "Menu" loads at the end of the frame.
    void HomeClicked();
    // Opens the settings' bug-report link; anything but an http(s) address is refused with a
    // log line.
    void BugClicked();

    eng::ObjectRef UI_prefab;
};
