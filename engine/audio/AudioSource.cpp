/*
 * Keeps at most one backend voice per source and pushes volume changes to it while it sounds.
 * Enabling and disabling the component lead to play and stop, so the voice follows the object's
 * active state. A source with a mixer attaches to it for as long as it plays, and Audio::update
 * then polls it through refreshVolume until the voice ends.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/data/AudioMixer.h"
#include "engine/data/Fields.h"
#include "engine/audio/SoundOutput.h"
#include "engine/core/World.h"

namespace eng {

AudioSource::~AudioSource() {
    // Normally onDisable has stopped it already; this covers objects freed without hooks.
    if (voice_ && backend_) backend_->stopSound(voice_);
}

void AudioSource::describe(Fields& f) {
    f("clip", clip_);
    f("volume", volume_);
    f("loop", loop_);
    f("playOnAwake", playOnAwake_);
    f("mixer", mixer_);
    f("group", group_);
}

void AudioSource::awake() {
    if (mixer_ && !group_.empty() && !mixer_->hasGroup(group_))
        log().warning("AudioSource on \"" + gameObject().name() + "\": mixer \"" + mixer_->name() +
                      "\" has no group \"" + group_ + "\"; it plays at full volume");
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

// The product is clamped, not the factors: volume 0.8 with a group gain of 1.5 gives 1.0, not 1.2.
float AudioSource::effectiveVolume() const {
    float gain = mixer_ ? mixer_->groupGain(group_) : 1.0f;
    return std::clamp(volume_ * gain, 0.0f, 1.0f);
}

void AudioSource::play() {
    // Comes before the checks, so a play that starts nothing still ends the old voice, its hold
    // and its place in the mixer.
    stop();
    // A muted loop does start, because a later volume or gain change can make it audible.
    if (!clip_ || (!loop_ && effectiveVolume() <= 0)) return;
    backend_ = &world().module<SoundOutput>();
    voice_ = backend_->playSound(*clip_, effectiveVolume(), loop_);
    if (mixer_) mixer_->attach(Ref<AudioSource>(this));
}

void AudioSource::stop() {
    paused_ = false;
    if (mixer_) mixer_->detach(this);
    if (!voice_) return;
    backend_->stopSound(voice_);
    voice_ = 0;
}

void AudioSource::pause() {
    if (!voice_ || paused_) return;
    paused_ = true;
    backend_->pauseSound(voice_, true);
}

void AudioSource::unPause() {
    if (!voice_ || !paused_) return;
    paused_ = false;
    backend_->pauseSound(voice_, false);
}

bool AudioSource::isPlaying() const { return voice_ && backend_->soundPlaying(voice_); }

bool AudioSource::refreshVolume() {
    if (!isPlaying()) {
        voice_ = 0;
        // Audio::update takes the source off its mixer's list on false.
        return false;
    }
    backend_->setSoundVolume(voice_, effectiveVolume());
    return true;
}

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    if (voice_) backend_->setSoundVolume(voice_, effectiveVolume());
}

void AudioSource::setOutput(AudioMixer* mixer, std::string group) {
    if (mixer_ && voice_) mixer_->detach(this);
    mixer_ = mixer;
    group_ = std::move(group);
    if (!voice_) return;
    if (mixer_) mixer_->attach(Ref<AudioSource>(this));
    backend_->setSoundVolume(voice_, effectiveVolume());
}

} // namespace eng
