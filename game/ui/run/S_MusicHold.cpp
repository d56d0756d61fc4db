/*
 * Remembers the player it held, so that onDisable releases that same one and every successful hold
 * is matched by one release.
 */
#include "game/ui/run/S_MusicHold.h"

#include "engine/Engine.h"
#include "game/ui/run/S_AudioManager.h"

void S_MusicHold::onEnable() {
    eng::GameObject* music = engine().findWithTag("Music");
    player_ = eng::Ref<S_AudioManager>(music ? music->getComponent<S_AudioManager>() : nullptr);
    if (player_) player_->Hold(true);
}

void S_MusicHold::onDisable() {
    if (player_) player_->Hold(false);
    player_ = eng::Ref<S_AudioManager>(nullptr);
}
