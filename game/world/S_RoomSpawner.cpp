#include "game/world/S_RoomSpawner.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/render/Animator.h"
#include "game/state/S_Instance.h"
#include "game/world/S_Rooms.h"
#include "game/world/SceneTransition.h"

void S_RoomSpawner::describe(eng::Fields& f) {
    f("Room_ref", Room_ref);
    f("First_ref", First_ref);
    f("CurrentRoom", CurrentRoom);
}

void S_RoomSpawner::start() {
    if (First_ref)
        engine().instantiate(*First_ref, {kRoomSpacing, S_Rooms::kHeight, 0});
    else
        placeRandomRoom({kRoomSpacing, S_Rooms::kHeight}, false);
    // Each room built ahead in quiet frames: a spawn then only places and wakes one.
    for (const eng::Template* room : Room_ref)
        if (room) engine().keepReady(*room);
    transition = sceneTransition(engine());
    const float startingScale = S_Instance::promod ? 1.5f : 1.0f;
    fireTransition(transition.get(), S_Instance::StockedTimeScale != startingScale ? "First" : "Depop");
}

void S_RoomSpawner::SpawnRoom(eng::Vec2 location) {
    engine().destroy(S_Instance::PreviousRoom);
    placeRandomRoom(location, true);
    S_Instance::PreviousRoom = CurrentRoom;
}

void S_RoomSpawner::placeRandomRoom(eng::Vec2 location, bool ahead) {
    // Room_ref entries that failed to load never get here: a broken room stops the scene.
    std::erase(Room_ref, nullptr);
    if (Room_ref.empty()) {
        log().error("RoomSpawner: Room_ref lists no room; the course ends here");
        return;
    }
    const eng::Template* room = Room_ref[random().range(0, static_cast<int>(Room_ref.size()))];
    // A spawn comes from a trigger in the middle of the frame's physics, and the room starts
    // some 28 units beyond the character: its physics can wait for the next frame. Nothing
    // reaches it within half a game second (a running character covers 10 units a game
    // second). The first room is placed before the scene's first step and is there for it.
    constexpr float kOutOfReach = 0.5f;
    eng::Vec3 at{location.x, location.y, 0};
    if (ahead)
        engine().instantiateAhead(*room, at, kOutOfReach);
    else
        engine().instantiate(*room, at);
}
