#include "game/ui/run/S_AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "game/state/S_Instance.h"
#include "game/state/Saturating.h"

void S_AudioManager::describe(eng::Fields& f) {
    f("_audioSource", _audioSource);
    f("_audioSource2", _audioSource2);
}

void S_AudioManager::awake() { engine().dontDestroyOnLoad(&gameObject()); }

void S_AudioManager::start() { StopMusic(); }

void S_AudioManager::PlayMusic() {
    StopMusic();
    eng::AudioSource* track = random().range(0, 2) == 0 ? _audioSource.get() : _audioSource2.get();
    if (track) track->play();
}

void S_AudioManager::StopMusic() {
    if (_audioSource) _audioSource->stop();
    if (_audioSource2) _audioSource2->stop();
}

void S_AudioManager::update() {
    if (!input().touching()) {
        touchAlready = false;
    } else if (!touchAlready) {
        touchAlready = true;
        S_Instance::numTaps = sat::add(S_Instance::numTaps, 1);
    }
}
