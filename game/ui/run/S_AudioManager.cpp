/*
 * Plays one of two tracks and counts presses, on an object that outlives scene loads. Other code
 * changes only the hold count and starts or stops tracks; update compares the wanted pause state
 * with paused_ each frame and acts on a change.
 */
#include "game/ui/run/S_AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "game/state/S_Instance.h"
#include "game/state/Saturating.h"

void S_AudioManager::describe(eng::Fields& f) {
    f("_audioSource", _audioSource);
    f("_audioSource2", _audioSource2);
}

void S_AudioManager::awake() {
    // A second player would count every press twice and play over the first.
    bool another = false;
    engine().forEachRoot([&](eng::GameObject& root) {
        S_AudioManager* other = root.getComponent<S_AudioManager>();
        // A player already due for destruction does not count as a rival. Returning false ends the
        // search at the first real one.
        another = other && other != this && !root.destroyPending();
        return !another;
    });
    if (another) {
        log().warning("a second music player was created; it is removed and the first plays on");
        // The flag keeps start and update from acting should they still run before the object is
        // gone.
        duplicate = true;
        engine().destroy(&gameObject());
        return;
    }
    engine().dontDestroyOnLoad(&gameObject());
}

void S_AudioManager::start() {
    if (!duplicate) StopMusic();
}

void S_AudioManager::PlayMusic() {
    StopMusic();
    eng::AudioSource* track = random().range(0, 2) == 0 ? _audioSource.get() : _audioSource2.get();
    if (track) track->play();
}

void S_AudioManager::StopMusic() {
    if (_audioSource) _audioSource->stop();
    if (_audioSource2) _audioSource2->stop();
    // Clearing this lets the next update pause a newly started track if a hold is still in place.
    paused_ = false;
}

// The count stops at 0, so a surplus release cannot cancel a later hold.
void S_AudioManager::Hold(bool on) { holds_ = std::max(0, holds_ + (on ? 1 : -1)); }

void S_AudioManager::update() {
    if (duplicate) return;
    const bool pause = holds_ > 0 || !input().focused();
    if (pause != paused_) {
        paused_ = pause;
        for (eng::AudioSource* track : {_audioSource.get(), _audioSource2.get()})
            if (track) pause ? track->pause() : track->unPause();
    }
    // Every press counts, those on buttons too.
    if (!input().screenPressed()) {
        touchAlready = false;
    } else if (!touchAlready) {
        touchAlready = true;
        S_Instance::numTaps = sat::add(S_Instance::numTaps, 1);
    }
}
