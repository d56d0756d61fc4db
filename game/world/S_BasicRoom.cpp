/*
 * Stores PrefabRef where S_RoomSpawner::SpawnRoom looks for the room to destroy.
 */
#include "game/world/S_BasicRoom.h"

#include "engine/data/Fields.h"
#include "game/state/S_Instance.h"

void S_BasicRoom::describe(eng::Fields& f) { f("PrefabRef", PrefabRef); }

void S_BasicRoom::start() { S_Instance::PreviousRoom = PrefabRef; }
