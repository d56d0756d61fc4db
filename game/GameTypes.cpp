#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "game/objects/S_BarilExplosion.h"
#include "game/objects/S_VerticalPlatform.h"
#include "game/player/S_Player.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/services/S_RewardedVideoOverlay.h"
#include "game/state/S_Instance.h"
#include "game/ui/run/S_RunOver.h"
#include "game/world/S_Camera.h"

void registerGameTypes(eng::Engine& engine) {
    eng::TypeRegistry& types = engine.types();
    types.add<S_Player>("S_Player");
    types.add<S_Camera>("S_Camera");
    types.add<S_BarilExplosion>("S_BarilExplosion");
    types.add<S_VerticalPlatform>("S_VerticalPlatform");
    types.add<S_RunOver>("S_RunOver");
    types.add<S_GooglePlayInitialization>("S_GooglePlayInitialization");
    types.add<S_RewardedVideoOverlay>("S_RewardedVideoOverlay");
    types.add<S_LeaderboardScreen>("S_LeaderboardScreen");
}

void resolveStartingSkin(eng::Engine& engine) {
    S_Instance::N_FloorSprite = engine.resources().sprite("Textures/PlayerSkins/Basic/Player_N");
    S_Instance::N_AirSprite = engine.resources().sprite("Textures/PlayerSkins/Basic/Player_jump_N");
}
