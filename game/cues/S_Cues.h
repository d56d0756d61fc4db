#pragma once
// What the player's actions look and sound like in a run. On the character: each cue is a
// small template (a puff or burst of particles and its sound, data/templates/FX_*.json)
// placed where the character is when the action happens. The sound plays through the
// mixer's "SFX" group, so the sound switch mutes it, and a muted effect starts no voice.
//
// The controllers, portals and cubes call Play at the moment their action happens; the
// landing is found here: a contact that begins on "Ground", "Baril" or "Platform" from
// above or below (not a wall) after at least kLandingAir game seconds without one, while
// the run runs. Brushing along a floor or stepping onto the next tile is no landing.
#include <array>

#include "engine/core/Component.h"
#include "engine/data/Resources.h"

enum class Cue { Jump, Glide, Land, Death, Flip, Thrust, Turn, Toggle, Portal, Count };

class S_Cues : public eng::Component {
public:
    // A fifth of a second: a jump's fall or a flip across a room is a landing, stepping off a
    // ledge of a unit or less is not.
    static constexpr float kLandingAir = 0.2f;

    // The cue on this character; nothing when it carries no S_Cues or no template for it.
    static void Play(eng::GameObject& player, Cue cue);
    // How many times the cue was played in this process: the hints watch it.
    static int Count(Cue cue) { return counts_[size_t(cue)]; }

    void describe(eng::Fields& f) override;
    void update() override;
    void onCollisionEnter(const eng::Contact& contact) override;
    void onCollisionExit(const eng::Contact& contact) override;

    std::array<const eng::Template*, size_t(Cue::Count)> Fx{};

private:
    void play(Cue cue);
    int grounds_ = 0;     // "Ground", "Baril" or "Platform" contacts touching now
    float air_ = 0;       // game seconds since the last of them ended
    static std::array<int, size_t(Cue::Count)> counts_;
};
