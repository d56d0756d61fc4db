#pragma once
// A mixer: named parameters in decibels that the game sets at run time, and groups, each of
// whose loudness is one of those parameters. Loaded by Resources::mixer(name) from
// data/audio/<name>.json and kept for the whole process:
//
//   {
//     "parameters": { "MusicVol": 0, "SFXVol": -20 },
//     "groups": { "Music": "MusicVol", "SFX": "SFXVol" }
//   }
//
// A parameter at kSilenceDb or below mutes its groups. A change is heard from the next
// Audio::update (every frame, after lateUpdate), which pushes the new gain to every source
// playing through the mixer.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"

namespace eng {

class AudioSource;

class AudioMixer {
public:
    static constexpr float kSilenceDb = -80;

    // Throws DataError saying what is wrong with `data` (the caller adds the file).
    AudioMixer(std::string name, const nlohmann::json& data);

    const std::string& name() const { return name_; }

    // False, changing nothing, when there is no parameter of that name.
    bool setFloat(const std::string& parameter, float dB);
    bool getFloat(const std::string& parameter, float& dB) const;

    bool hasGroup(const std::string& group) const { return groups_.count(group) > 0; }
    // Linear gain 10^(dB/20) of the group's parameter; 0 at kSilenceDb or below; 1 for an
    // unknown or empty group name.
    float groupGain(const std::string& group) const;

    // Sources currently playing through this mixer, kept by AudioSource (on play, stop and
    // disable) for Audio::update. Destroyed sources drop out as their handles empty.
    void attach(const Ref<AudioSource>& source);
    void detach(const AudioSource* source);
    std::vector<Ref<AudioSource>>& playing() { return playing_; }

private:
    void parse(const nlohmann::json& data);

    std::string name_;
    std::map<std::string, float> parameters_;
    std::map<std::string, std::string> groups_;  // group -> parameter
    std::vector<Ref<AudioSource>> playing_;
};

// The linear gain of a level in decibels (0 at AudioMixer::kSilenceDb or below).
float decibelsToGain(float dB);

} // namespace eng
