#pragma once
// A run on the real Scene_N, on a fresh headless engine with the game's types, a reset
// registry and the local outside services (signed in), as main sets them up; the save module
// writes to the engine's temporary data directory. An empty scene name loads none.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/services/LocalGameServices.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "game/player/S_Player.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestEngine.h"

namespace test {

struct Run {
    explicit Run(const std::string& scene = "Scene_N") : t(gameData()) {
        S_Instance::Reset();
        services = std::make_unique<Services>(t.engine, Settings::load(gameData(), t.engine.config().dataDir, t.engine.log()));
        GameServicesClient& games = services->gameServices();
        games.initialize({});
        games.activate();
        games.authenticate(SignInInteractivity::CanPromptOnce, {});
        registerGameTypes(t.engine);
        SaveSystem::Bind(t.engine.config().dataDir, &t.engine.log());
        resolveStartingSkin(t.engine);
        if (!scene.empty()) loaded = t.engine.loadSceneNow(scene);
    }
    ~Run() { SaveSystem::Bind("", nullptr); }

    void frames(int n) { t.run(n); }
    // Frames, each after the score store's worker has finished, so its answers arrive in the
    // frames that follow as surely as on a fast machine.
    void settledFrames(int n) {
        for (int i = 0; i < n; ++i) {
            services->localGameServices().waitForStore();
            t.run(1);
        }
    }
    eng::GameObject* find(const std::string& name) const { return t.engine.find(name); }
    // Clicks the button on the object called `name`, as a scripted click does.
    bool click(const std::string& name) { return t.engine.ui().click(name); }
    // Live objects called `name`, children included.
    int count(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* o : t.engine.allObjects())
            if (o->name() == name && !o->destroyPending()) ++n;
        return n;
    }
    std::string text(const std::string& path) const {
        eng::GameObject* o = t.engine.find(path);
        eng::Text* label = o ? o->getComponent<eng::Text>() : nullptr;
        return label ? label->text() : "<no label " + path + ">";
    }
    std::string scene() { return t.engine.scenes().activeSceneName(); }
    eng::GameObject* player() const { return find("P_Player"); }
    // The character dies as a fatal contact kills it; its revive screen opens at once.
    void die() { player()->getComponent<S_Player>()->Death(); }
    // The revive screens open now.
    int reviveScreens() const { return count("UI_Revive") + count("UI_Revive_NoAd") + count("UI_Revive_promod"); }

    TestEngine t;
    std::unique_ptr<Services> services;  // made after the engine, gone before it
    std::string loaded;
};

} // namespace test
