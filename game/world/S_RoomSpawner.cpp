#include "game/world/S_RoomSpawner.h"

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/render/Animator.h"
#include "game/state/S_Instance.h"
#include "game/world/S_Rooms.h"
#include "game/world/SceneTransition.h"

void S_RoomSpawner::describe(eng::Fields& f) {
    f("Room_ref", Room_ref);
    f("CurrentRoom", CurrentRoom);
}

void S_RoomSpawner::start() {
    placeRandomRoom({kRoomSpacing, S_Rooms::kHeight});
    // Each room built ahead in quiet frames: a spawn then only places and wakes one.
    for (const eng::Template* room : Room_ref)
        if (room) engine().keepReady(*room);
    transition = sceneTransition(engine());
    const float startingScale = S_Instance::promod ? 1.5f : 1.0f;
    fireTransition(transition.get(), S_Instance::StockedTimeScale != startingScale ? "First" : "Depop");
}

void S_RoomSpawner::SpawnRoom(eng::Vec2 location) {
    engine().destroy(S_Instance::PreviousRoom);
    placeRandomRoom(location);
    S_Instance::PreviousRoom = CurrentRoom;
}

void S_RoomSpawner::placeRandomRoom(eng::Vec2 location) {
    // Room_ref entries that failed to load never get here: a broken room stops the scene.
    std::erase(Room_ref, nullptr);
    if (Room_ref.empty()) {
        log().error("RoomSpawner: Room_ref lists no room; the course ends here");
        return;
    }
    const eng::Template* room = Room_ref[random().range(0, static_cast<int>(Room_ref.size()))];
    engine().instantiate(*room, {location.x, location.y, 0});
}
