#include "game/ui/run/S_UI_PauseMenu.h"

#include "engine/Engine.h"
#include "game/services/LinkOpener.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/platform/Backend.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"

void S_UI_PauseMenu::describe(eng::Fields& f) {
    f("UI_prefab", UI_prefab);
    f.method("ResumeClicked", &S_UI_PauseMenu::ResumeClicked);
    f.method("HomeClicked", &S_UI_PauseMenu::HomeClicked);
    f.method("BugClicked", &S_UI_PauseMenu::BugClicked);
}

void S_UI_PauseMenu::start() {
    S_Instance::UI_Pause_ref = UI_prefab;
    // The menu's being open is the pause. In the first frame of a scene the controllers'
    // start-up set-up runs after the pause button was pressed and sets the run going again;
    // the menu starts after them (it was made later), so the run stops here for good.
    Run::Pause();
}

void S_UI_PauseMenu::ResumeClicked() {
    Run::Resume();
    engine().destroy(UI_prefab);
}

void S_UI_PauseMenu::HomeClicked() {
    Run::Abandon(time());
    engine().destroy(UI_prefab);
    engine().scenes().load("Menu");
}

void S_UI_PauseMenu::BugClicked() { openSettingsLink(engine(), "linkBugReport"); }
