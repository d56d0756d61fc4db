/*
 * Shows a mode's banner once per process, then fades it out and destroys its object. start hides
 * the banner and drops it if the mode is in the shared modesSeen set; otherwise update counts down
 * the delay, gives way to active touch hints or records the mode, and counts down the display
 * time.
 */
#include "game/teach/S_ModeBanner.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/teach/S_TouchHints.h"

namespace {
std::set<std::string>& modesSeen() {
    static std::set<std::string> seen;
    return seen;
}
} // namespace

void S_ModeBanner::ForgetModes() { modesSeen().clear(); }

void S_ModeBanner::describe(eng::Fields& f) {
    f("Mode", Mode);
    f("Text", Text);
    f("Delay", Delay);
    f("Seconds", Seconds);
    f("Label", Label);
    f("Backing", Backing);
}

void S_ModeBanner::start() {
    // The colours are taken before the banner is hidden, because setAlpha scales these stored
    // values and not the current ones.
    if (Label) color_ = Label->color();
    if (Backing) backing_ = Backing->color();
    setAlpha(0);
    if (modesSeen().count(Mode)) {
        engine().destroy(gameObject().ref());
        return;
    }
    if (Label) Label->setText(Text);
    wait_ = Delay;
    left_ = Seconds;
}

void S_ModeBanner::update() {
    const float dt = time().deltaTime();
    if (!shown_) {
        wait_ -= dt;
        if (wait_ > 0) return;
        // One lesson at a time: where the first run's hints teach beside the character, the
        // banner gives way, and the mode counts as unvisited until a banner has shown.
        if (hintsTeach()) {
            engine().destroy(gameObject().ref());
            return;
        }
        modesSeen().insert(Mode);
        shown_ = true;
    }
    left_ -= dt;
    if (left_ <= 0) {
        engine().destroy(gameObject().ref());
        return;
    }
    // Full strength until left_ falls below kFade, then a straight fade: with half of kFade left,
    // alpha is 0.5.
    setAlpha(std::min(1.0f, left_ / kFade));
}

bool S_ModeBanner::hintsTeach() const {
    eng::GameObject* panel = engine().find("UI_TouchHints");
    auto* hints = panel && !panel->destroyPending() ? panel->getComponent<S_TouchHints>() : nullptr;
    return hints && hints->teaching();
}

void S_ModeBanner::setAlpha(float alpha) {
    if (Label) Label->setColor({color_.r, color_.g, color_.b, color_.a * alpha});
    if (Backing) Backing->setColor({backing_.r, backing_.g, backing_.b, backing_.a * alpha});
}
