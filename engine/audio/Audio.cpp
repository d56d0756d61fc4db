#include "engine/audio/Audio.h"

#include <vector>

#include "engine/data/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Resources.h"

namespace eng {

Audio::Audio(Resources& resources) : resources_(resources) {}
Audio::~Audio() = default;

void Audio::update() {
    // Only sources with a mixer are listed: without one, a source's gain never changes
    // behind its back, and its own setters push their changes themselves.
    for (auto& [name, mixer] : resources_.mixers())
        std::erase_if(mixer->playing(), [](const Ref<AudioSource>& s) { return !s || !s->refreshVolume(); });
}

} // namespace eng
