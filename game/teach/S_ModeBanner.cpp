#include "game/teach/S_ModeBanner.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
    if (Label) color_ = Label->color();
    if (Backing) backing_ = Backing->color();
    setAlpha(0);
    if (!modesSeen().insert(Mode).second) {
        engine().destroy(gameObject().ref());
        return;
    }
    if (Label) Label->setText(Text);
    wait_ = Delay;
    left_ = Seconds;
}

void S_ModeBanner::update() {
    const float dt = time().deltaTime();
    if (wait_ > 0) {
        wait_ -= dt;
        if (wait_ > 0) return;
        shown_ = true;
    }
    if (!shown_) return;
    left_ -= dt;
    if (left_ <= 0) {
        engine().destroy(gameObject().ref());
        return;
    }
    setAlpha(std::min(1.0f, left_ / kFade));
}

void S_ModeBanner::setAlpha(float alpha) {
    if (Label) Label->setColor({color_.r, color_.g, color_.b, color_.a * alpha});
    if (Backing) Backing->setColor({backing_.r, backing_.g, backing_.b, backing_.a * alpha});
}
