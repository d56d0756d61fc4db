#pragma once
// The room chain of a mode scene, on the object named "RoomSpawner". Before its first frame
// it places First_ref at (40.3, -2.5), or a random room of Room_ref when there is none (the
// room where a mode's touch is first needed always comes first), and opens the scene: "First" when the
// run has been running (StockedTimeScale off its starting value: a portal or a revive
// brought us here), "Depop" when the run begins. SpawnRoom, called by a room's trigger,
// destroys the registry's PreviousRoom, places a random room at `location` and makes
// CurrentRoom the next one to go, so two rooms exist at a time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Animator;
struct Template;
} // namespace eng

class S_RoomSpawner : public eng::Component {
public:
    // The distance from one room's trigger to the next room's root.
    static constexpr float kRoomSpacing = 40.3f;

    void describe(eng::Fields& f) override;
    void start() override;

    void SpawnRoom(eng::Vec2 location);

    std::vector<const eng::Template*> Room_ref;
    const eng::Template* First_ref = nullptr;
    eng::ObjectRef CurrentRoom;
    eng::Ref<eng::Animator> transition;

private:
    // A random room at `location`; an empty Room_ref logs and places nothing.
    // `ahead`: placed from a trigger, during the physics (see Engine::instantiateAhead).
    void placeRandomRoom(eng::Vec2 location, bool ahead);
};
