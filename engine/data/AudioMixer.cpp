/*
 * Turns a mixer's JSON into a table of decibel levels and a table from group to parameter, then
 * answers gain lookups from the two. Parsing runs once, inside the constructor, and takes the
 * parameters before the groups so that each group can be checked against them. A gain is worked
 * out anew on each call, so a changed level needs no further step to take effect. The list of
 * playing sources is independent of both tables.
 */
#include "engine/data/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Fields.h"

namespace eng {

float decibelsToGain(float dB) {
    // The cut-off makes silence exact: the formula alone would give 0.0001 at -80 dB. Above it,
    // -20 dB gives 0.1 and 0 dB gives 1.
    if (dB <= AudioMixer::kSilenceDb) return 0;
    return std::pow(10.0f, dB / 20.0f);
}

AudioMixer::AudioMixer(std::string name, const nlohmann::json& data) : name_(std::move(name)) {
    try {
        parse(data);
    } catch (const DataError& e) {
        throw DataError("mixer \"" + name_ + "\": " + e.what());
    }
}

void AudioMixer::parse(const nlohmann::json& data) {
    if (!data.is_object()) throw DataError(R"(a mixer is an object: {"parameters": {...}, "groups": {...}})");
    for (auto& [key, value] : data.items())
        if (key != "parameters" && key != "groups")
            throw DataError("unknown key \"" + key + "\" (expected parameters, groups)");

    auto parameters = data.find("parameters");
    if (parameters != data.end()) {
        if (!parameters->is_object()) throw DataError("\"parameters\" must map names to decibels");
        for (auto& [key, value] : parameters->items()) {
            if (!value.is_number() || !fitsFloat(value))
                throw DataError("parameter \"" + key + "\": expected a number of decibels");
            parameters_[key] = value.get<float>();
        }
    }
    auto groups = data.find("groups");
    if (groups != data.end()) {
        if (!groups->is_object()) throw DataError("\"groups\" must map group names to parameter names");
        for (auto& [key, value] : groups->items()) {
            if (!value.is_string()) throw DataError("group \"" + key + "\": expected the name of a parameter");
            std::string parameter = value.get<std::string>();
            // groupGain relies on this check: it calls at() on the parameter name, which would
            // throw if the name were missing.
            if (!parameters_.count(parameter))
                throw DataError("group \"" + key + "\": no parameter \"" + parameter + "\"");
            groups_[key] = parameter;
        }
    }
}

bool AudioMixer::setFloat(const std::string& parameter, float dB) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second = dB;
    return true;
}

bool AudioMixer::getFloat(const std::string& parameter, float& dB) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    dB = it->second;
    return true;
}

float AudioMixer::groupGain(const std::string& group) const {
    auto g = groups_.find(group);
    if (g == groups_.end()) return 1;
    return decibelsToGain(parameters_.at(g->second));
}

void AudioMixer::attach(const Ref<AudioSource>& source) {
    // However often a source is attached, it is listed once.
    if (std::find(playing_.begin(), playing_.end(), source) == playing_.end()) playing_.push_back(source);
}

void AudioMixer::detach(const AudioSource* source) {
    // Handles whose source is gone are swept out too, whichever source is being detached.
    std::erase_if(playing_, [source](const Ref<AudioSource>& r) { return !r || r.get() == source; });
}

} // namespace eng
