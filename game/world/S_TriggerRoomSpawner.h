#pragma once
// A room's trigger. When the character's collider ("Player_Pawn") enters it, it asks the
// spawner for the next room 40.3 units to the right of this object, hands over CurrentRoom
// (the room it belongs to; its own root when the room file leaves it unset), and removes its
// own object. Anything else entering it changes nothing. It fires at most once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class S_TriggerRoomSpawner : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void onTriggerEnter(const eng::Contact& contact) override;

    eng::Vec2 Next_Spawn_Loc;
    eng::ObjectRef Room_Spawner_ref;
    eng::ObjectRef CurrentRoom;

private:
    bool fired_ = false;
};
