#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace eng {

Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
Log& Component::log() const { return engine().log(); }
Random& Component::random() const { return engine().random(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshEnabledState();
}

void Component::refreshEnabledState() {
    // Components of objects still being built get onEnable when they are committed.
    if (!awoken_ || !owner_) return;
    bool should = enabled_ && owner_->activeInHierarchy() && !owner_->destroyPending();
    if (should == live_) return;
    live_ = should;
    if (should)
        onEnable();
    else
        onDisable();
}

void Component::startCoroutine(Coroutine routine) { engine().startCoroutine(*this, std::move(routine)); }

} // namespace eng
