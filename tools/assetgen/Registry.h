#pragma once
// Every asset the game ships, in one list. Each family file adds its own sprites and sounds
// in a single function, so a new asset is one entry next to the code that draws it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace ag {

struct SpriteDef {
    std::string path;  // resource path without extension, e.g. "Textures/World/Ground"
    int width = 16, height = 16;
    double ppu = 16;                     // pixels per world unit
    double pivotX = 0.5, pivotY = 0.5;   // 0..1 from the bottom-left
    std::function<void(Canvas&)> draw;   // gets a clear canvas of width x height
};

// Every clip is mastered to the peak of its kind when it is written, so the mix holds at the
// game's mixer values: the music plays at 0 dB ("MusicVol" 0), the effects 20 dB lower
// ("SFXVol" -20). An effect at kEffectPeak is then heard at 0.095 against the music's 0.16, a
// peak 4.5 dB under the music's: clearly over it, never drowning it.
inline constexpr float kEffectPeak = 0.95f;
inline constexpr float kMusicPeak = 0.16f;

struct SoundDef {
    enum class Kind { Effect, Music };
    std::string path;                     // e.g. "Audio/Jump"
    std::function<std::vector<float>()> synth;  // mono samples at kSampleRate; any level
    Kind kind = Kind::Effect;
};

class Registry {
public:
    void sprite(SpriteDef def);
    void sound(SoundDef def);
    const std::vector<SpriteDef>& sprites() const { return sprites_; }
    const std::vector<SoundDef>& sounds() const { return sounds_; }
    const SpriteDef* findSprite(const std::string& path) const;
    const SoundDef* findSound(const std::string& path) const;

private:
    std::vector<SpriteDef> sprites_;
    std::vector<SoundDef> sounds_;
};

// The families, one per file.
void addCharacters(Registry& r);
void addSkins(Registry& r);
void addMenuArt(Registry& r);
void addWorld(Registry& r);
void addUi(Registry& r);
void addRunUi(Registry& r);
void addRunMusic(Registry& r);
void addEffects(Registry& r);
void addSounds(Registry& r);
void addRooms(Registry& r);
void addObjects(Registry& r);
void addServices(Registry& r);
void addModes(Registry& r);
void addIcon(Registry& r);

// All of them, always in the same order.
Registry buildRegistry();

} // namespace ag
