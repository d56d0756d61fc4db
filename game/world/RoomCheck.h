#pragma once
// What `tavrune rooms check` asks of a room file, beyond loading: that it fits the chain.
//   - it parses, every letter is in the legend, every object's template exists and its
//     fields bind (the same messages a scene that lists the room would refuse to load with);
//   - it is exactly one chain step wide: its grid ends 40.3 units right of its root, and a
//     chain room's grid starts at its root;
//   - its entry (chain rooms) and exit run at least 3 units of the joint column: open for 2
//     units above the floor (a ceiling higher up may close it), whose top is at the joint
//     height (world y 0, local 2.5), solid "Ground" down to the bottom row;
//   - its bottom row is "Deadly" across the whole width, so nothing falls forever;
//   - a chain room has exactly one room trigger (a template with S_TriggerRoomSpawner) at
//     local x = 0, since the next room is placed 40.3 units to the right of that object;
//   - a witness file sits beside it with a run at each proving time scale, and (for a room
//     without other problems) each run, replayed through the real runner, still clears it.
// A room named "<mode>_Start" is a scene's starting room: it is placed by the scene, not
// spawned, so it needs no entry and no trigger.
#include <string>
#include <vector>

namespace eng {
class Engine;
}

// Problems, each "file:line:column: message"; empty when the room is good.
std::vector<std::string> checkRoom(eng::Engine& engine, const std::string& file);

// Every shipped room file under data/rooms/<mode>/, in name order.
std::vector<std::string> shippedRooms(const std::string& dataRoot);

bool isStartingRoom(const std::string& roomName);
