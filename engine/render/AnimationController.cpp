/*
 * Turns a controller's JSON into a checked AnimationController and samples its tracks. The field
 * reader fetches the JSON by name and hands it to parse(), which creates the states by name, then
 * fills in tracks, durations and links, storing state names as indexes. Malformed input throws
 * DataError through fail(), with a location text that grows from controller to state, track and
 * key. sample() does no checking of its own: it relies on the non-empty, time-ordered key lists
 * that readTrack() enforces.
 */
#include "engine/render/AnimationController.h"

#include <algorithm>
#include <initializer_list>

#include "engine/data/Resources.h"

namespace eng {

namespace {

using nlohmann::json;

struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// The lookup in readTrack() and the list in its error message both walk this table, so a new
// property needs a row here. Its values are read as a single number unless readValue() has a case
// for it.
constexpr PropertyName kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
    {"rotation", AnimatedProperty::Rotation},    {"color.a", AnimatedProperty::ColorAlpha},
    {"color", AnimatedProperty::Color},          {"active", AnimatedProperty::Active},
};

// Being [[noreturn]], it lets callers use a value right after its check, as readTrack() does with
// `found`.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw DataError(where + ": " + what); }

// Typing mistakes ("nxt", "lopp") must not pass silently as "no such setting".
void rejectUnknownKeys(const json& object, std::initializer_list<const char*> known, const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
            std::string list;
            for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
            fail(where, "unknown key \"" + it.key() + "\" (expected " + list + ")");
        }
}

// Components a property does not use stay 0, so sample() can interpolate all four without asking
// which are in use.
std::array<float, 4> readValue(const json& v, AnimatedProperty property, const std::string& where) {
    std::array<float, 4> out{};
    switch (property) {
    case AnimatedProperty::Active:
        // The numbers 0 and 1 are accepted beside true and false; 0.5 is refused, since there is
        // no half-active state.
        if (v.is_boolean())
            out[0] = v.get<bool>() ? 1.0f : 0.0f;
        else if (v.is_number() && (v == 0 || v == 1))
            out[0] = v.get<float>();
        else
            fail(where, "expected true or false");
        break;
    case AnimatedProperty::Color:
        if (!v.is_array() || (v.size() != 3 && v.size() != 4) ||
            !std::all_of(v.begin(), v.end(), [](const json& c) { return c.is_number(); }))
            fail(where, "expected a colour [r, g, b] or [r, g, b, a]");
        // Without a fourth number the colour is opaque: [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        break;
    default:
        if (!v.is_number()) fail(where, "expected a number");
        out[0] = v.get<float>();
        break;
    }
    return out;
}

// The property is settled before the keys are read, because it decides which form of value
// readValue() accepts.
AnimationTrack readTrack(const json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object with \"property\" and \"keys\"");
    rejectUnknownKeys(j, {"target", "property", "keys"}, where);
    AnimationTrack track;
    if (j.contains("target")) {
        if (!j["target"].is_string()) fail(where, "\"target\" must be a path such as \"Panel/Label\", or \"\"");
        track.target = j["target"].get<std::string>();
    }
    auto property = j.find("property");
    const PropertyName* found = nullptr;
    // A property that is absent, not a string or not in the table leaves `found` null, so one
    // message covers all three.
    if (property != j.end() && property->is_string())
        for (const PropertyName& p : kProperties)
            if (*property == p.name) found = &p;
    if (!found) {
        std::string list;
        for (const PropertyName& p : kProperties) list += std::string(list.empty() ? "" : ", ") + p.name;
        fail(where, "\"property\" must be one of " + list);
    }
    track.property = found->property;

    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        fail(where, "\"keys\" must be a list of [time, value] pairs, at least one");
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        std::string keyWhere = where + ", key " + std::to_string(i);
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) fail(keyWhere, "expected [time, value]");
        float t = k[0].get<float>();
        if (t < 0) fail(keyWhere, "time must not be negative");
        // Equal times are allowed and make a jump. With keys [0, 0], [1, 5], [1, 9], [2, 9] the
        // value climbs towards 5 just before 1 s and is 9 at 1 s.
        if (!track.keys.empty() && t < track.keys.back().time)
            fail(keyWhere, "time comes before the previous key's");
        track.keys.push_back({t, readValue(k[1], track.property, keyWhere)});
    }
    return track;
}

// Runs before readTrack() has checked the track, so it tests each type itself and must not assume
// a well-formed object. It gives, for example, track 0 ("Panel" color.a), or track 2 (self
// rotation) without a target, or just track 2 when there is no usable property.
std::string trackLabel(const json& j, size_t index) {
    std::string label = "track " + std::to_string(index);
    if (j.is_object() && j.contains("property") && j["property"].is_string()) {
        std::string target = j.contains("target") && j["target"].is_string() ? j["target"].get<std::string>() : "";
        label += " (" + (target.empty() ? std::string("self") : "\"" + target + "\"") + " " +
                 j["property"].get<std::string>() + ")";
    }
    return label;
}

} // namespace

std::array<float, 4> AnimationTrack::sample(float time) const {
    // These two returns also guard the search below: past them `time` lies strictly between the
    // first and last key, so `after` is neither the beginning nor the end, and both it and the key
    // before it exist.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key later than `time`; the one before it starts the segment.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    // Active takes the earlier key's value unchanged, so it switches exactly when the next key's
    // time is reached.
    if (property == AnimatedProperty::Active) return a.value;
    // The divisor is above 0 even where keys share a time, since a.time <= time < b.time. With
    // keys [0, 0] and [0.5, 1], time 0.125 gives u = 0.25 and the value 0.25.
    float u = (time - a.time) / (b.time - a.time);
    std::array<float, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return out;
}

int AnimationController::stateIndex(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Returns the index of the state the trigger leads to, not the trigger's own place in the list.
int AnimationController::triggerTarget(std::string_view trigger) const {
    for (auto& [name, state] : triggers)
        if (name == trigger) return state;
    return -1;
}

AnimationController AnimationController::parse(const json& j, const std::string& name) {
    const std::string where = "controller \"" + name + "\"";
    if (!j.is_object()) fail(where, "expected an object with \"default\" and \"states\"");
    rejectUnknownKeys(j, {"default", "states", "triggers"}, where);
    auto states = j.find("states");
    if (states == j.end() || !states->is_object() || states->empty())
        fail(where, "\"states\" must map state names to states, at least one");

    AnimationController c;
    c.name = name;
    // Names first, so that "next" and triggers may refer to any state.
    for (auto it = states->begin(); it != states->end(); ++it) c.states.emplace_back().name = it.key();

    // Needs the state names already in `c`. A value that is not a string and a name that matches
    // nothing both end as -1 and share the message; dump() can print either.
    auto stateNamed = [&](const json& v, const std::string& at) {
        int index = v.is_string() ? c.stateIndex(v.get<std::string>()) : -1;
        if (index < 0) fail(at, "no state named " + v.dump());
        return index;
    };

    for (AnimationState& state : c.states) {
        // The key is sure to exist, because state.name was copied from this same object;
        // operator[] on a const json must not be given a missing key.
        const json& s = (*states)[state.name];
        std::string at = where + ", state \"" + state.name + "\"";
        if (!s.is_object()) fail(at, "expected an object with \"tracks\"");
        rejectUnknownKeys(s, {"duration", "loop", "next", "tracks"}, at);
        if (s.contains("tracks")) {
            const json& tracks = s["tracks"];
            if (!tracks.is_array()) fail(at, "\"tracks\" must be a list");
            for (size_t i = 0; i < tracks.size(); ++i)
                state.tracks.push_back(readTrack(tracks[i], at + ", " + trackLabel(tracks[i], i)));
        }
        // Keys are in time order, so back() is each track's latest. Tracks ending at 0.3 and 0.5
        // give 0.5; a state without tracks keeps 0.
        for (const AnimationTrack& t : state.tracks) state.duration = std::max(state.duration, t.keys.back().time);
        if (s.contains("duration")) {
            if (!s["duration"].is_number() || s["duration"].get<float>() < 0)
                fail(at, "\"duration\" must be a number of seconds, not negative");
            // An explicit duration replaces the computed one even when it is shorter: with 0.3
            // here and a last key at 0.5, playback ends partway to that key.
            state.duration = s["duration"].get<float>();
        }
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean()) fail(at, "\"loop\" must be true or false");
            state.loop = s["loop"].get<bool>();
        }
        // Must come after "loop" is read. Animator::update() tests loop first and would never
        // reach a "next" on such a state.
        if (s.contains("next")) {
            if (state.loop) fail(at, "a state that loops has no \"next\"");
            state.next = stateNamed(s["next"], at + ", \"next\"");
        }
    }

    if (!j.contains("default")) fail(where, "\"default\" must name the state to begin in");
    c.defaultState = stateNamed(j["default"], where + ", \"default\"");

    // Triggers are optional, but each target is resolved here, so an index from triggerTarget()
    // other than -1 fits `states`.
    if (j.contains("triggers")) {
        const json& triggers = j["triggers"];
        if (!triggers.is_object()) fail(where, "\"triggers\" must map trigger names to states");
        for (auto it = triggers.begin(); it != triggers.end(); ++it)
            c.triggers.emplace_back(it.key(), stateNamed(it.value(), where + ", trigger \"" + it.key() + "\""));
    }
    return c;
}

void FieldReader<AnimationController>::read(const nlohmann::json& j, AnimationController& v, LoadContext& context) {
    if (!j.is_string() || j.get<std::string>().empty()) throw DataError("expected the name of an animation controller");
    std::string name = j.get<std::string>();
    // `v` is assigned only once parse() has returned, so a controller that fails its checks leaves
    // the old value in place.
    v = AnimationController::parse(context.resources().animationController(name), name);
}

} // namespace eng
