#pragma once
// An animation controller: named states, each a clip of keyed tracks, and the triggers that
// switch between them. Read from data/animations/<name>.json, a file meant to be written by
// hand:
//
//   {
//     "default": "Hidden",
//     "triggers": { "Start": "Cover", "End": "Reveal" },
//     "states": {
//       "Hidden": { "tracks": [ { "target": "Panel", "property": "active", "keys": [[0, false]] } ] },
//       "Cover": {
//         "duration": 0.5, "next": "Covered",
//         "tracks": [
//           { "target": "Panel", "property": "active", "keys": [[0, true]] },
//           { "target": "Panel", "property": "color.a", "keys": [[0, 0], [0.5, 1]] }
//         ]
//       },
//       "Covered": { "loop": true, "tracks": [] },
//       "Reveal": { "duration": 0.5, "next": "Hidden",
//                   "tracks": [ { "target": "Panel", "property": "color", "keys": [[0, [0, 0, 0, 1]], [0.5, [0, 0, 0, 0]]] } ] }
//     }
//   }
//
// "target" is the path of a child under the animator's object ("Panel/Label"), "" or absent
// for the object itself. "property" is one of position.x, position.y, scale.x, scale.y
// (local transform), rotation (local, degrees), color.a, color ([r, g, b] or [r, g, b, a],
// 0..1; on the target's SpriteRenderer, Image or Text) and active (true/false). Keys are
// [time in seconds, value], times never decreasing; values are interpolated linearly between
// keys and held before the first and after the last; active switches at each key instead.
// "duration" defaults to the last key time. At the end a state loops ("loop": true), moves on
// to "next" with the time left over, or else holds its last pose. Every name must be known
// and every value well formed: parse() throws DataError naming the state and the track.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Fields.h"

namespace eng {

enum class AnimatedProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, ColorAlpha, Color, Active };

struct AnimationTrack {
    struct Key {
        float time = 0;
        std::array<float, 4> value{};  // scalars and active (1 or 0) use value[0]
    };
    std::string target;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Key> keys;  // at least one

    // The value at `time` seconds into the state.
    std::array<float, 4> sample(float time) const;
};

struct AnimationState {
    std::string name;
    float duration = 0;
    bool loop = false;
    int next = -1;  // index of the state that follows, or -1
    std::vector<AnimationTrack> tracks;
};

struct AnimationController {
    std::string name;
    std::vector<AnimationState> states;  // empty: no controller
    int defaultState = -1;
    std::vector<std::pair<std::string, int>> triggers;  // name -> state index

    bool empty() const { return states.empty(); }
    // Index of the state or trigger target, or -1.
    int stateIndex(std::string_view state) const;
    int triggerTarget(std::string_view trigger) const;

    // Builds and checks a controller from its file's JSON; `name` is used in messages.
    static AnimationController parse(const nlohmann::json& json, const std::string& name);
};

// A "controller" field names a controller; it is read and checked when the field is.
template <>
struct FieldReader<AnimationController> {
    static void read(const nlohmann::json& j, AnimationController& v, LoadContext& context);
};
// Its tracks name their targets by path, looked up when they play.
template <>
struct FieldRemap<AnimationController> : NoRemap {};

} // namespace eng
