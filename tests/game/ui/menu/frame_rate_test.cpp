// The frame rate is the screen's own: the menus at 60 frames a second, a run (its pause and
// revive screens included) at 30, whatever came before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using test::MenuGame;

TEST(FrameRate, TheMenuDrawsAt60AndARunAt30WhateverCameBefore) {
    MenuGame g;
    auto scene = [&] { return g.t.engine.scenes().activeSceneName(); };
    auto waitFor = [&](const std::string& name) {
        for (int i = 0; i < 120 && scene() != name; ++i) g.t.run(1);
        return scene() == name;
    };
    std::vector<std::pair<std::string, int>> seen;
    seen.push_back({scene(), g.t.engine.targetFrameRate()});
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(g.press("PlayButton"));
        ASSERT_TRUE(waitFor("Scene_N"));
        g.t.run(5);
        seen.push_back({scene(), g.t.engine.targetFrameRate()});
        g.back();  // the pause menu
        seen.push_back({g.find("UI_PauseMenu") ? "pause" : "no pause", g.t.engine.targetFrameRate()});
        ASSERT_TRUE(g.press("HomeButton"));
        ASSERT_TRUE(waitFor("Menu"));
        g.t.run(1);
        seen.push_back({scene(), g.t.engine.targetFrameRate()});
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"Menu", 60}, {"Scene_N", 30}, {"pause", 30}, {"Menu", 60}, {"Scene_N", 30}, {"pause", 30}, {"Menu", 60}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(g.t.engine.vSyncCount(), 1);
}

} // namespace
