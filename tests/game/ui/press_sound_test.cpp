// Every button of every screen clicks once when pressed: the menus, the heads-up display, the
// pause menu, the three revive screens, the video overlay and the leaderboards. Each button
// is pressed on a fresh screen in a booted game, so what one press does cannot hide another's
// sound; the click comes from the boot scene's PressSound, so it is heard even when the press
// loads another scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "game/state/S_Instance.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

int clicks(const test::MenuGame& g) {
    int n = 0;
    for (const auto& s : g.t.backend.playedSounds()) n += s.clip == "Audio/Click";
    return n;
}

// The screen's root in the menu scene: the one already showing, or a new one (empty when it
// went at its set-up, as a banner already shown does).
eng::ObjectRef open(test::MenuGame& g, const std::string& screen) {
    if (eng::GameObject* showing = g.find(screen)) return showing;
    eng::ObjectRef root = g.t.engine.instantiate(g.t.engine.resources().templateNamed(screen), {0, 0, 0});
    g.t.run(1);  // its set-up binds the press sound
    return root;
}

std::vector<std::string> buttonsOf(eng::GameObject& root) {
    std::vector<eng::Button*> buttons;
    root.getComponentsInChildren(buttons);
    std::vector<std::string> names;
    for (eng::Button* b : buttons)
        if (b->gameObject().activeInHierarchy()) names.push_back(b->gameObject().name());
    return names;
}

TEST(PressSound, EveryButtonOfEveryScreenClicksOnce) {
    std::vector<std::string> screens;
    for (const auto& e : std::filesystem::directory_iterator(test::gameData() + "/templates")) {
        const std::string name = e.path().stem().string();
        if (name.rfind("UI_", 0) == 0) screens.push_back(name);
    }
    std::sort(screens.begin(), screens.end());
    int pressed = 0;
    for (const std::string& screen : screens) {
        std::vector<std::string> buttons;
        {
            test::MenuGame g;
            ASSERT_EQ(g.loaded, "");
            if (eng::GameObject* root = open(g, screen).get()) buttons = buttonsOf(*root);
        }
        for (const std::string& button : buttons) {
            SCOPED_TRACE(screen + "/" + button);
            test::MenuGame g;
            S_Instance::totalCoins = 1000;  // so the revive screens' Pay can act
            open(g, screen);
            const int before = clicks(g);
            ASSERT_TRUE(g.press(button));
            g.t.run(2);
            // The one press that is not heard: the sound switch turning the sounds off.
            EXPECT_EQ(clicks(g) - before, button == "SoundsButton" ? 0 : 1);
            ++pressed;
        }
    }
    // 56 buttons on the shipped screens: none was missed (a new one is pressed here too).
    EXPECT_GE(pressed, 56);
}

} // namespace
