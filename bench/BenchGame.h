#pragma once
// The game as `tavrune` sets it up for a session, on a backend of the benchmark's choosing:
// services, component types, the starting skin, the first scene and the game-services start.
#include <string>

#include "engine/Engine.h"
#include "game/Boot.h"
#include "game/GamePaths.h"
#include "game/GameTypes.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/Services.h"
#include "game/state/SaveSystem.h"

namespace bench {

struct BenchGame {
    BenchGame(eng::Backend& backend, const std::string& dataDir, const std::string& scene)
        : engine(backend, eng::EngineConfig{gamePaths().data, gamePaths().assets, dataDir, 1}),
          services(engine, Settings::load(gamePaths().data, dataDir, engine.log())) {
        registerGameTypes(engine);
        SaveSystem::Bind(dataDir, &engine.log());
        resolveStartingSkin(engine);
        error = bootGame(engine, scene);
        if (error.empty()) createGameServicesStartup(engine);
    }
    eng::Engine engine;
    Services services;
    std::string error;  // the first scene did not load
};

} // namespace bench
