#include "game/world/S_TriggerRoomSpawner.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"

void S_TriggerRoomSpawner::describe(eng::Fields& f) {
    f("Next_Spawn_Loc", Next_Spawn_Loc);
    f("CurrentRoom", CurrentRoom);
}

void S_TriggerRoomSpawner::start() {
    Room_Spawner_ref = engine().find("RoomSpawner");
    if (!CurrentRoom) CurrentRoom = gameObject().root()->ref();
}

void S_TriggerRoomSpawner::onTriggerEnter(const eng::Contact& contact) {
    // Two overlaps in one frame (two colliders of the character) must not spawn twice: the
    // object only goes at the end of the frame.
    if (fired_ || contact.otherTag != "Player_Pawn") return;
    fired_ = true;
    Next_Spawn_Loc = {gameObject().position().x + S_RoomSpawner::kRoomSpacing, S_Rooms::kHeight};
    eng::GameObject* spawnerObject = Room_Spawner_ref.get();
    S_RoomSpawner* spawner = spawnerObject ? spawnerObject->getComponent<S_RoomSpawner>() : nullptr;
    if (spawner) {
        spawner->CurrentRoom = CurrentRoom;
        spawner->SpawnRoom(Next_Spawn_Loc);
    } else {
        log().error("a room trigger found no RoomSpawner with S_RoomSpawner; no room follows");
    }
    engine().destroy(gameObject().ref());
}
