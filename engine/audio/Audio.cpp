#include "engine/audio/Audio.h"

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"

namespace eng {

Audio::Audio(Engine& engine) : engine_(engine) {}
Audio::~Audio() = default;

void Audio::update() {
    // Only sources with a mixer are listed: without one, a source's gain never changes
    // behind its back, and its own setters push their changes themselves.
    for (auto& [name, mixer] : engine_.resources().mixers())
        std::erase_if(mixer->playing(), [](const Ref<AudioSource>& s) { return !s || !s->refreshVolume(); });
}

} // namespace eng
