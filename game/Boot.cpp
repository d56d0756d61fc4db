/*
 * Loads the two scenes in order and stops at the first failure, so firstScene is not tried without
 * "Boot".
 */
#include "game/Boot.h"

#include "engine/Engine.h"

std::string bootGame(eng::Engine& engine, const std::string& firstScene) {
    std::string error = engine.loadSceneNow("Boot");
    if (!error.empty()) return "cannot load scene \"Boot\": " + error;
    error = engine.loadSceneNow(firstScene);
    if (!error.empty()) return "cannot load scene \"" + firstScene + "\": " + error;
    return {};
}
