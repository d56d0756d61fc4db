#pragma once
// The "Menu" scene on a fresh headless engine with its own data directory: the registry reset,
// the save module bound there, and helpers to press buttons and read what the screens show.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/data/AudioMixer.h"
#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"
#include "game/GameTypes.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/teach/S_ModeBanner.h"
#include "game/teach/S_TouchHints.h"
#include "game/ui/menu/Picture.h"
#include "game/ui/menu/S_BestCelebration.h"
#include "tests/support/TestEngine.h"

namespace test {

struct MenuGame {
    // `before` runs after the save module is bound and before the scene loads: the place to
    // write a save file or set what a fresh process would not have.
    explicit MenuGame(const std::function<void(MenuGame&)>& before = {}, uint64_t seed = 1)
        : t(gameData(), 1.0 / 30.0, seed) {
        S_Instance::Reset();
        // A new process: no best seen yet, no lesson learned, no mode visited.
        S_BestCelebration::ForgetBests();
        S_TouchHints::ForgetLessons();
        S_ModeBanner::ForgetModes();
        services = std::make_unique<Services>(t.engine, Settings::load(gameData(), t.engine.config().dataDir, t.engine.log()));
        registerGameTypes(t.engine);
        SaveSystem::Bind(t.engine.config().dataDir, &t.engine.log());
        if (before) before(*this);
        loaded = bootGame(t.engine, "Menu");
        t.run(1);
    }
    // The same, then presses `path` in order: the way to a screen ({"MoreButton", "ShopButton"}).
    MenuGame(const std::function<void()>& before, std::initializer_list<const char*> path, uint64_t seed = 1)
        : MenuGame([&](MenuGame&) {
              if (before) before();
          }, seed) {
        for (const char* button : path) EXPECT_TRUE(press(button)) << button;
    }
    ~MenuGame() {
        SaveSystem::Bind("", nullptr);
        S_Instance::Reset();
    }

    // Clicks the button on the active object called `name`, then runs a frame so that a new
    // screen's set-up has run and the old screen is gone.
    bool press(const std::string& name) {
        const bool clicked = t.engine.ui().click(name);
        t.run(1);
        return clicked;
    }
    void back() {
        t.backend.pressBack();
        t.run(1);
    }

    eng::GameObject* find(const std::string& name) const { return t.engine.find(name); }
    // The name of the screen showing now (the root carrying a Canvas), "" when none.
    std::string screen() const {
        std::string name;
        for (eng::GameObject* r : t.engine.roots())
            if (r->getComponent<eng::Canvas>()) name = r->name();
        return name;
    }
    int screenCount() const {
        int n = 0;
        for (eng::GameObject* r : t.engine.roots()) n += r->getComponent<eng::Canvas>() != nullptr;
        return n;
    }
    template <class T>
    T* component() const {
        for (eng::GameObject* r : t.engine.roots())
            if (T* c = r->getComponent<T>()) return c;
        return nullptr;
    }
    // The text of the label at `path` below the current screen ("Best/Value"), or "<none>".
    std::string text(const std::string& path) const {
        eng::GameObject* o = object(path);
        eng::Text* label = o ? o->getComponent<eng::Text>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // The sprite path shown by the Image at `path`, "" for none, "<gone>" when no such object.
    std::string picture(const std::string& path) const {
        eng::GameObject* o = object(path);
        if (!o) return "<gone>";
        const eng::Sprite* s = Picture::get(o);
        return s ? s->path : "";
    }
    eng::GameObject* object(const std::string& path) const {
        eng::GameObject* o = nullptr;
        for (eng::GameObject* r : t.engine.roots())
            if (r->getComponent<eng::Canvas>()) o = r;
        size_t start = 0;
        while (o && start < path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            o = o->findChild(part);
            start = slash == std::string::npos ? path.size() : slash + 1;
        }
        return o;
    }
    float mixer(const char* parameter) {
        float v = 12345;
        t.engine.resources().mixer("Master").getFloat(parameter, v);
        return v;
    }
    std::filesystem::path savePath() const { return t.dir.path() / "tavrune.qsv"; }
    bool saved() const { return std::filesystem::exists(savePath()); }

    TestEngine t;
    std::unique_ptr<Services> services;  // made after the engine, gone before it
    std::string loaded;
};

// Saves the registry as it is now, then resets it, as a previous session would have left it.
inline void saveThenForget() {
    S_Instance::Save();
    S_Instance::Reset();
}

inline void ownSkins(std::initializer_list<int> ids) {
    bool* flags[] = {nullptr,
                     &S_Instance::unlockedSkin1, &S_Instance::unlockedSkin2, &S_Instance::unlockedSkin3,
                     &S_Instance::unlockedSkin4, &S_Instance::unlockedSkin5, &S_Instance::unlockedSkin6,
                     &S_Instance::unlockedSkin7, &S_Instance::unlockedSkin8, &S_Instance::unlockedSkin9};
    for (int id : ids) *flags[id] = true;
}

} // namespace test
