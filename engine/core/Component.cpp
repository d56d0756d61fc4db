/*
 * Turns changes of the enabled flag, the object's active state and pending destruction into paired
 * onEnable and onDisable calls, and forwards services to the world.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace eng {

Time& Component::time() const { return world().time(); }
Input& Component::input() const { return world().input(); }
Log& Component::log() const { return world().log(); }
Random& Component::random() const { return world().random(); }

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
    // Recorded before the hook runs, so a hook that toggles the component again compares against
    // the new state.
    live_ = should;
    if (should)
        onEnable();
    else
        onDisable();
}

void Component::startCoroutine(Coroutine routine) { world().startCoroutine(*this, std::move(routine)); }

} // namespace eng
