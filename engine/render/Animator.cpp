/*
 * Plays a controller by advancing a clock and writing sampled track values to scene objects.
 * update() begins the default state if none is playing, adds the frame time, follows "next" links
 * as far as that time reaches and lets apply() write the pose; setTrigger() also goes through
 * enter() and then apply(). enter() binds the track targets when needed, so apply() must not run
 * before it. bindings_ matches the controller's states and tracks index for index, and must be
 * rebuilt whenever the controller is replaced.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"

namespace eng {

namespace {
// Looks up one name per step: "Panel/Label" finds Panel, then Label under it. An empty path
// returns `from` itself, and a missing child ends the walk with null.
GameObject* findPath(GameObject& from, const std::string& path) {
    GameObject* o = &from;
    size_t begin = 0;
    while (o && begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        o = o->findChild(std::string_view(path).substr(begin, end - begin));
        begin = end + 1;
    }
    return o;
}
} // namespace

void Animator::describe(Fields& f) {
    f("controller", controller_);
    f("unscaledTime", unscaledTime_);
}

// Clearing state_ makes the next update() enter the default state, and clearing bound_ makes
// enter() look up the new targets. Properties the old controller set on objects are not restored.
void Animator::setController(AnimationController controller) {
    controller_ = std::move(controller);
    state_ = -1;
    time_ = 0;
    bound_ = false;
    bindings_.clear();
}

// Returns a reference, so the case without a controller needs a string that outlives the call.
// Before the first update() it already reports the default state.
const std::string& Animator::currentState() const {
    static const std::string none;
    int s = state_ >= 0 ? state_ : controller_.defaultState;
    return s >= 0 ? controller_.states[s].name : none;
}

// Covers all states at once, so a bad target is reported even if its state never plays. Children
// added or renamed later are not looked up again until the controller is replaced.
void Animator::bind() {
    bound_ = true;
    bindings_.assign(controller_.states.size(), {});
    for (size_t s = 0; s < controller_.states.size(); ++s) {
        for (const AnimationTrack& track : controller_.states[s].tracks) {
            Binding b;
            GameObject* target = findPath(gameObject(), track.target);
            bool colour = track.property == AnimatedProperty::Color || track.property == AnimatedProperty::ColorAlpha;
            std::string where = "Animator on \"" + gameObject().name() + "\" (controller \"" + controller_.name +
                                "\", state \"" + controller_.states[s].name + "\")";
            if (!target) {
                log().warning(where + ": no child \"" + track.target + "\" to animate");
            } else if (colour && !target->getComponent<Graphic>()) {
                log().warning(where + ": \"" + target->name() + "\" has no SpriteRenderer, Image or Text to colour");
            } else {
                b.object = ObjectRef(target);
                if (colour) b.graphic = Ref<Graphic>(target->getComponent<Graphic>());
            }
            // Pushed even when the target was unusable: apply() finds a track's binding by index,
            // and a gap would shift every later track onto the wrong object.
            bindings_[s].push_back(b);
        }
    }
}

// Sets no pose; callers follow it with apply().
void Animator::enter(int state, float time) {
    if (!bound_) bind();
    state_ = state;
    time_ = time;
}

void Animator::setTrigger(const std::string& name) {
    int target = controller_.triggerTarget(name);
    if (target < 0) {
        log().warning("Animator on \"" + gameObject().name() + "\": no trigger \"" + name + "\"");
        return;
    }
    enter(target, 0);
    apply(state_, 0);
}

void Animator::update() {
    // Without states, defaultState is no valid index, so nothing below may run.
    if (controller_.empty()) return;
    if (state_ < 0) enter(controller_.defaultState, 0);
    time_ += unscaledTime_ ? time().unscaledDeltaTime() : time().deltaTime();

    // Zero-length states could hand over to each other for ever; a frame passes through each
    // state at most once.
    for (size_t hops = 0; hops < controller_.states.size(); ++hops) {
        const AnimationState& s = controller_.states[state_];
        if (time_ < s.duration) break;
        if (s.loop) {
            // Keeps the remainder so that loops do not drift: 1.2 s into a 0.5 s state becomes
            // 0.2. A zero duration is kept away from fmod, which would return NaN.
            time_ = s.duration > 0 ? std::fmod(time_, s.duration) : 0;
            break;
        }
        if (s.next < 0) {
            time_ = s.duration;
            break;
        }
        // The last pose of a state that ends mid-frame still lands, so an "active" key at its
        // end is never skipped.
        apply(state_, s.duration);
        // The time left over carries on: a 0.5 s state left at 0.53 starts the next one at 0.03.
        enter(s.next, time_ - s.duration);
    }
    apply(state_, time_);
}

void Animator::apply(int state, float time) {
    const AnimationState& s = controller_.states[state];
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        const AnimationTrack& track = s.tracks[i];
        const Binding& b = bindings_[state][i];
        GameObject* o = b.object.get();
        if (!o) continue;
        std::array<float, 4> v = track.sample(time);
        // Read anew for each track, so a position.y track keeps the x that a position.x track has
        // just written.
        Vec3 p = o->localPosition();
        Vec3 scale = o->localScale();
        switch (track.property) {
        case AnimatedProperty::PositionX: o->setLocalPosition({v[0], p.y, p.z}); break;
        case AnimatedProperty::PositionY: o->setLocalPosition({p.x, v[0], p.z}); break;
        case AnimatedProperty::ScaleX: o->setLocalScale({v[0], scale.y, scale.z}); break;
        case AnimatedProperty::ScaleY: o->setLocalScale({scale.x, v[0], scale.z}); break;
        case AnimatedProperty::Rotation: o->setLocalRotation(v[0]); break;
        case AnimatedProperty::Active: o->setActive(v[0] >= 0.5f); break;
        case AnimatedProperty::ColorAlpha:
            if (Graphic* g = b.graphic.get()) {
                // Only alpha changes; red, green and blue stay as they are. Tracks apply in list
                // order, so a later color track on the same target overwrites this alpha.
                Color c = g->color();
                c.a = v[0];
                g->setColor(c);
            }
            break;
        case AnimatedProperty::Color:
            if (Graphic* g = b.graphic.get()) g->setColor({v[0], v[1], v[2], v[3]});
            break;
        }
    }
}

} // namespace eng
