#pragma once
// Where sound goes: the backend plays it (see Backend.h). A voice is one playing instance of
// a clip; ids are never reused.
#include <cstdint>

#include "engine/data/AudioClip.h"

namespace eng {

class SoundOutput {
public:
    virtual uint64_t playSound(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stopSound(uint64_t voice) = 0;
    virtual void setSoundVolume(uint64_t voice, float volume) = 0;  // 0..1 linear
    virtual bool soundPlaying(uint64_t voice) = 0;
    // Holds a voice where it is, or lets it go on from there. An output that cannot pause
    // leaves the voice playing.
    virtual void pauseSound(uint64_t /*voice*/, bool /*paused*/) {}

protected:
    ~SoundOutput() = default;
};

} // namespace eng
