#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/sdl/SdlParts.h"

namespace eng::sdl {

namespace {
constexpr int kChannels = 32;

int toMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}

namespace {
// Sound libraries (alsa-lib above all) write their own complaints straight to stderr when
// there is no sound card; while the device opens they are sent nowhere, and a failure is said
// once, in our own words.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }

private:
    int saved_ = -1;
};
} // namespace

SoundBank::SoundBank(bool wanted) {
    if (!wanted) return;
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "tavrune: no sound (%s); playing silently\n", failure.c_str());
        return;
    }
    open_ = true;
    int channels = Mix_AllocateChannels(kChannels);
    channelVoice_.assign(static_cast<size_t>(std::max(channels, 0)), 0);
}

SoundBank::~SoundBank() {
    if (!open_) return;
    // Halt first: a chunk must not be freed while a channel still reads it.
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundBank::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    // Mix_LoadWAV opened by hand, so a missing file is reported as such and not as the
    // mixer's complaint about the null stream it would be handed.
    Mix_Chunk* c = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) c = Mix_LoadWAV_RW(rw, 1);
    if (!c) std::fprintf(stderr, "tavrune: cannot load sound %s: %s\n", file.c_str(), Mix_GetError());
    chunks_.emplace(file, c);
    return c;
}

int SoundBank::channelOf(uint64_t voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    return channelVoice_[static_cast<size_t>(it->second)] == voice ? it->second : -1;
}

uint64_t SoundBank::play(const AudioClip& clip, float volume, bool loop) {
    uint64_t voice = nextVoice_++;
    if (!open_) return voice;
    Mix_Chunk* c = chunk(clip.file);
    if (!c) return voice;
    // Pick the channel ourselves so its volume is set before the first sample plays.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return voice;  // all busy
    Mix_Volume(channel, toMixVolume(volume));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return voice;
    uint64_t previous = channelVoice_[static_cast<size_t>(channel)];
    if (previous) voiceChannel_.erase(previous);
    channelVoice_[static_cast<size_t>(channel)] = voice;
    voiceChannel_[voice] = channel;
    return voice;
}

void SoundBank::stop(uint64_t voice) {
    int channel = channelOf(voice);
    if (channel >= 0 && Mix_Playing(channel)) Mix_HaltChannel(channel);
}

void SoundBank::setVolume(uint64_t voice, float volume) {
    int channel = channelOf(voice);
    if (channel >= 0 && Mix_Playing(channel)) Mix_Volume(channel, toMixVolume(volume));
}

void SoundBank::pause(uint64_t voice, bool paused) {
    int channel = channelOf(voice);
    if (channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

bool SoundBank::playing(uint64_t voice) {
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

} // namespace eng::sdl
