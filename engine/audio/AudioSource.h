#pragma once
// Plays one clip through the backend, at volume x the gain of its mixer group.
//
// Data:
//   "clip"        (sound path, or null)
//   "volume"      (0..1, default 1)
//   "loop"        (bool, default false)
//   "playOnAwake" (bool, default false) plays whenever the source becomes enabled on an active
//                 object: when it is created, and again when it is re-activated
//   "mixer"       (mixer name, or null: full gain)
//   "group"       (a group of that mixer; an unknown one is logged when the source wakes and
//                 plays at full gain)
//
// A mixer parameter change reaches a playing source at the next Audio::update. A source stops
// its voice when it is disabled, its object deactivated or destroyed, so nothing keeps playing
// from an object that is gone.
#include <cstdint>
#include <string>

#include "engine/data/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioMixer;
class SoundOutput;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    // Starts the clip from its beginning, cutting off the voice it had. Nothing without a clip,
    // and nothing for a clip that does not loop while its group is muted (effectiveVolume 0):
    // a short effect started silent could never be heard, and an unheard voice only takes a
    // channel.
    void play();
    void stop();
    // Holds the voice where it is, and goes on from there; a play() or stop() ends the hold.
    void pause();
    void unPause();
    bool paused() const { return paused_; }
    // Its voice is still sounding (a clip that is not looped ends by itself).
    bool isPlaying() const;
    // The backend voice of the latest play(); 0 before it and after stop().
    uint64_t voice() const { return voice_; }

    const AudioClip* clip() const { return clip_; }
    void setClip(const AudioClip* clip) { clip_ = clip; }
    float volume() const { return volume_; }
    // Heard at once when playing.
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    AudioMixer* mixer() const { return mixer_; }
    const std::string& group() const { return group_; }
    // Heard at once when playing.
    void setOutput(AudioMixer* mixer, std::string group);

    // volume x the group's gain, 0..1: what the voice is playing at.
    float effectiveVolume() const;
    // Pushes effectiveVolume() to the voice; false (and forgets the voice) once it has ended.
    bool refreshVolume();

    void describe(Fields& f) override;
    void awake() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    AudioMixer* mixer_ = nullptr;
    std::string group_;
    uint64_t voice_ = 0;  // 0: none
    bool paused_ = false;
    SoundOutput* backend_ = nullptr;  // the one voice_ plays on
};

} // namespace eng
