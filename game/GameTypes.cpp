#include "game/GameTypes.h"

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "game/objects/S_Balance.h"
#include "game/objects/S_BarilExplosion.h"
#include "game/objects/S_Bumper.h"
#include "game/objects/S_Coin.h"
#include "game/objects/S_Downer.h"
#include "game/cues/S_Cues.h"
#include "game/cues/S_Flash.h"
#include "game/teach/S_ModeBanner.h"
#include "game/teach/S_TouchHints.h"
#include "game/objects/S_Expire.h"
#include "game/objects/S_Floater.h"
#include "game/objects/S_NearDetector.h"
#include "game/objects/S_Rotor.h"
#include "game/objects/S_ScreenShake.h"
#include "game/objects/S_Vent.h"
#include "game/objects/S_VerticalPlatform.h"
#include "game/objects/S_YellowCube.h"
#include "game/player/ModeControllers.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/services/S_RewardedVideoOverlay.h"
#include "game/state/S_Instance.h"
#include "game/ui/menu/S_CoinBalance.h"
#include "game/ui/menu/S_Discover.h"
#include "game/ui/menu/S_BestCelebration.h"
#include "game/ui/menu/S_PressSound.h"
#include "game/ui/run/S_MusicHold.h"
#include "game/ui/menu/S_ScreenIntro.h"
#include "game/ui/menu/S_Shop_SkinManager.h"
#include "game/ui/menu/S_UI_Gift.h"
#include "game/ui/menu/S_UI_Menu.h"
#include "game/ui/menu/S_UI_More.h"
#include "game/ui/menu/S_UI_Options.h"
#include "game/ui/menu/S_UI_Stats.h"
#include "game/ui/menu/SkinCatalogue.h"
#include "game/ui/run/S_AudioManager.h"
#include "game/ui/run/S_UI_Pause.h"
#include "game/ui/run/S_UI_PauseMenu.h"
#include "game/ui/run/S_UI_Revive.h"
#include "game/ui/run/S_UI_Shop.h"
#include "game/world/S_BasicRoom.h"
#include "game/world/S_Camera.h"
#include "game/world/S_Portal.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"
#include "game/world/S_TriggerRoomSpawner.h"
#include "game/world/S_WorldShift.h"

void registerGameTypes(eng::Engine& engine) {
    eng::TypeRegistry& types = engine.types();
    forEachMode([&](auto m) { types.add<ModeController<m.value>>(modeInfo(m.value).controller); });
    types.add<S_Camera>("S_Camera");
    types.add<S_RoomSpawner>("S_RoomSpawner");
    types.add<S_TriggerRoomSpawner>("S_TriggerRoomSpawner");
    types.add<S_BasicRoom>("S_BasicRoom");
    types.add<S_Rooms>("S_Rooms");
    types.add<S_WorldShift>("S_WorldShift");
    forEachMode([&](auto m) { types.add<PortalTo<m.value>>(modeInfo(m.value).portal); });
    types.add<S_GamemodeManager>("S_GamemodeManager");
    types.add<S_BarilExplosion>("S_BarilExplosion");
    types.add<S_VerticalPlatform>("S_VerticalPlatform");
    types.add<S_Coin>("S_Coin");
    types.add<S_Bumper>("S_Bumper");
    types.add<S_Downer>("S_Downer");
    types.add<S_Vent>("S_Vent");
    types.add<S_NearDetector>("S_NearDetector");
    types.add<S_YellowCube>("S_YellowCube");
    types.add<S_Floater>("S_Floater");
    types.add<S_Rotor>("S_Rotor");
    types.add<S_Balance>("S_Balance");
    types.add<S_Expire>("S_Expire");
    types.add<S_Cues>("S_Cues");
    types.add<S_Flash>("S_Flash");
    types.add<S_TouchHints>("S_TouchHints");
    types.add<S_ModeBanner>("S_ModeBanner");
    types.add<S_ScreenShake>("S_ScreenShake");
    types.add<S_UI_Menu>("S_UI_Menu");
    types.add<S_UI_More>("S_UI_More");
    types.add<S_UI_Options>("S_UI_Options");
    types.add<S_UI_Stats>("S_UI_Stats");
    types.add<S_UI_Gift>("S_UI_Gift");
    types.add<S_Shop_SkinManager>("S_Shop_SkinManager");
    types.add<S_Discover>("S_Discover");
    types.add<S_UI_Shop>("S_UI_Shop");
    types.add<S_ScreenIntro>("S_ScreenIntro");
    types.add<S_PressSound>("S_PressSound");
    types.add<S_BestCelebration>("S_BestCelebration");
    types.add<S_MusicHold>("S_MusicHold");
    types.add<S_CoinBalance>("S_CoinBalance");
    types.add<S_UI_Revive>("S_UI_Revive");
    types.add<S_AudioManager>("S_AudioManager");
    types.add<S_UI_Pause>("S_UI_Pause");
    types.add<S_UI_PauseMenu>("S_UI_PauseMenu");
    types.add<S_GooglePlayInitialization>("S_GooglePlayInitialization");
    types.add<S_RewardedVideoOverlay>("S_RewardedVideoOverlay");
    types.add<S_LeaderboardScreen>("S_LeaderboardScreen");
}

void resolveStartingSkin(eng::Engine& engine) { SkinCatalogue::resolve(engine.resources(), nullptr, &engine.log()); }
