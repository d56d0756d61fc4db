#pragma once
// The music player and the tap counter, on the object tagged "Music" that the boot scene
// creates once per process; it survives every scene load from its awake on.
//
// Exactly one lives: one created while another exists removes itself at once (with a warning).
//
// Music: StopMusic stops both tracks; PlayMusic (the menu's play button) starts one of the two
// from its beginning, drawn with equal chances. Whether it is heard is the mixer's "MusicVol",
// which the menus set; the sources only start and stop.
//
// The music follows the game: it pauses where it is while the window has lost the player's
// focus or something holds it (S_MusicHold, on the pause menu and the video overlay), and
// goes on from the same place once neither is so. The hold is looked at every frame.
//
// Taps: every frame, in every scene, a press that was not there in the previous frame adds 1
// to the registry's numTaps (at most up to the 32-bit limit). However long a press lasts and
// however many fingers it has, it counts once. Nothing is saved here.
#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

class S_AudioManager : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    void PlayMusic();
    void StopMusic();
    // One hold more (true) or less (false); see S_MusicHold.
    void Hold(bool on);
    bool musicPaused() const { return paused_; }

    eng::Ref<eng::AudioSource> _audioSource;
    eng::Ref<eng::AudioSource> _audioSource2;

private:
    bool touchAlready = false;
    bool duplicate = false;  // on its way out: another player was there first
    int holds_ = 0;
    bool paused_ = false;
};
