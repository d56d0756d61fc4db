#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "game/objects/S_BarilExplosion.h"
#include "game/objects/S_VerticalPlatform.h"
#include "game/player/S_Player.h"
#include "game/state/S_Instance.h"
#include "game/ui/run/S_RunOver.h"
#include "game/world/S_BasicRoom.h"
#include "game/world/S_Camera.h"
#include "game/world/S_Portal.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"
#include "game/world/S_TriggerRoomSpawner.h"
#include "game/world/S_WorldShift.h"

void registerGameTypes(eng::Engine& engine) {
    eng::TypeRegistry& types = engine.types();
    types.add<S_Player>("S_Player");
    types.add<S_Camera>("S_Camera");
    types.add<S_RoomSpawner>("S_RoomSpawner");
    types.add<S_TriggerRoomSpawner>("S_TriggerRoomSpawner");
    types.add<S_BasicRoom>("S_BasicRoom");
    types.add<S_Rooms>("S_Rooms");
    types.add<S_WorldShift>("S_WorldShift");
    types.add<S_Portal_N>("S_Portal_N");
    types.add<S_Portal_G>("S_Portal_G");
    types.add<S_Portal_T>("S_Portal_T");
    types.add<S_Portal_F>("S_Portal_F");
    types.add<S_Portal_S>("S_Portal_S");
    types.add<S_GamemodeManager>("S_GamemodeManager");
    types.add<S_BarilExplosion>("S_BarilExplosion");
    types.add<S_VerticalPlatform>("S_VerticalPlatform");
    types.add<S_RunOver>("S_RunOver");
}

void resolveStartingSkin(eng::Engine& engine) {
    S_Instance::N_FloorSprite = engine.resources().sprite("Textures/PlayerSkins/Basic/Player_N");
    S_Instance::N_AirSprite = engine.resources().sprite("Textures/PlayerSkins/Basic/Player_jump_N");
}
