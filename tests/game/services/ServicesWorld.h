#pragma once
// A headless engine with the game's data and types and its outside services, as main sets
// them up, in a fresh data directory. Settings start from data/settings.json; a test changes
// them (modes, names) before the services are made.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/replay/ReplayWriter.h"
#include "game/GameTypes.h"
#include "game/services/Leaderboards.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/services/LocalGameServices.h"
#include "game/services/LocalRewardedVideo.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "tests/support/TestEngine.h"

namespace test {

struct ServicesWorld {
    // In a fresh data directory, or in `dataDir` (to play a restart).
    explicit ServicesWorld(const std::string& dataDir = {}) : t(gameData(), 1.0 / 30.0, 1, dataDir) {
        registerGameTypes(t.engine);
        settings = Settings::load(gameData(), t.engine.config().dataDir, t.engine.log());
    }

    // Makes the services from `settings` (once).
    Services& start() {
        services = std::make_unique<Services>(t.engine, settings);
        return *services;
    }

    // As main starts a session recorded into `recording`: the services (and in the online
    // mode the online boards), and the game-services start-up with its sign-in settled.
    void startSession(eng::ReplayWriter& recording) {
        start();
        services->goOnline(recording);
        createGameServicesStartup(t.engine);
        runSettled(framesFor(1));
    }
    // The More screen's leaderboard button, and a few frames for the boards to be read in;
    // nullptr when no screen opened.
    S_LeaderboardScreen* showLeaderboards() {
        ShowLeaderboards(t.engine);
        for (int i = 0; i < 4; ++i) runSettled(1);
        eng::GameObject* o = t.engine.find("UI_Leaderboard");
        return o ? o->getComponent<S_LeaderboardScreen>() : nullptr;
    }

    LocalRewardedVideo& video() { return services->localVideo(); }
    LocalGameServices& games() { return services->localGameServices(); }
    eng::Engine& engine() { return t.engine; }
    void run(int frames) { t.run(frames); }
    // Frames, each after the worker has finished what was asked of it, so results arrive in
    // the frames that follow as surely as on a fast machine.
    void runSettled(int frames) {
        for (int i = 0; i < frames; ++i) {
            games().waitForStore();
            t.engine.frame();
        }
    }
    int framesFor(double seconds) const { return static_cast<int>(seconds * 30 + 0.5); }

    // The log lines, in order, that contain `part`.
    std::vector<std::string> linesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& l : t.engine.log().lines())
            if (l.text.find(part) != std::string::npos) out.push_back(l.text);
        return out;
    }

    TestEngine t;
    Settings settings;
    std::unique_ptr<Services> services;  // made last, gone first
};

} // namespace test
