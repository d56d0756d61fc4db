#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "game/objects/S_BarilExplosion.h"
#include "game/objects/S_VerticalPlatform.h"
#include "game/player/S_Player.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/ui/menu/S_UI_MenuStandIn.h"
#include "game/ui/run/S_AudioManager.h"
#include "game/ui/run/S_UI_Pause.h"
#include "game/ui/run/S_UI_PauseMenu.h"
#include "game/ui/run/S_UI_Revive.h"
#include "game/world/S_Camera.h"

void registerGameTypes(eng::Engine& engine) {
    eng::TypeRegistry& types = engine.types();
    types.add<S_Player>("S_Player");
    types.add<S_Camera>("S_Camera");
    types.add<S_BarilExplosion>("S_BarilExplosion");
    types.add<S_VerticalPlatform>("S_VerticalPlatform");
    types.add<S_UI_Revive>("S_UI_Revive");
    types.add<S_AudioManager>("S_AudioManager");
    types.add<S_UI_MenuStandIn>("S_UI_MenuStandIn");
    types.add<S_UI_Pause>("S_UI_Pause");
    types.add<S_UI_PauseMenu>("S_UI_PauseMenu");
    SaveSystem::Bind(engine.config().dataDir, &engine.log());
}

void resolveStartingSkin(eng::Engine& engine) {
    S_Instance::N_FloorSprite = engine.resources().sprite("Textures/PlayerSkins/Basic/Player_N");
    S_Instance::N_AirSprite = engine.resources().sprite("Textures/PlayerSkins/Basic/Player_jump_N");
}
