#pragma once
// Holds the run music while it is enabled: on the pause menu and the video overlay, so the
// music stops where it was when they open and goes on from there when they close. Any
// number may hold at once; the music goes on when the last lets go. It finds the music
// player by the tag "Music"; without one it does nothing.
#include "engine/core/Component.h"

class S_AudioManager;

class S_MusicHold : public eng::Component {
protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::Ref<S_AudioManager> player_;
};
