// Mode portals in Scene_N: only the character opens one; the scene closes, one game second
// passes (0.67 s of real time at time scale 1.5), and the target scene replaces this one with
// the run's score, coins and time scale unchanged. Each target is tried on a copy of the
// game's data with a small stand-in scene for the modes that do not exist yet.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/render/Animator.h"
#include "game/state/Run.h"
#include "game/ui/run/S_UI_Pause.h"
#include "game/ui/run/S_UI_PauseMenu.h"
#include "game/world/S_Portal.h"
#include "game/world/SceneTransition.h"
#include "tests/game/world/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using worldtest::Chain;

// The game's data with stand-in scenes "Scene_G" .. "Scene_S": one marker object each.
struct DataWithModes {
    DataWithModes() {
        fs::copy(test::gameData(), root(), fs::copy_options::recursive);
        for (const char* mode : {"G", "T", "F", "S"})
            std::ofstream(root() / "scenes" / (std::string("Scene_") + mode + ".json"))
                << "{\"objects\": [{\"name\": \"Mode_" << mode << "\"}]}";
    }
    fs::path root() const { return dir.path() / "data"; }
    test::TempDir dir;
};

struct PortalCase {
    const char* portal;  // the portal template
    const char* scene;   // the scene it loads
};

// Puts a portal of this template right in the character's way, 1.5 units ahead.
eng::GameObject* placePortal(Chain& c, const char* portal) {
    const eng::Template& t = c.t.engine.resources().templateNamed(portal);
    return c.t.engine.instantiate(t, {c.x() + 1.5f, 0, 0});
}

TEST(Portal, EachPortalLoadsItsSceneAfterOneGameSecondWithTheRunCarriedOver) {
    DataWithModes data;
    const PortalCase cases[] = {{"Portal_N", "Scene_N"}, {"Portal_G", "Scene_G"}, {"Portal_T", "Scene_T"},
                                {"Portal_F", "Scene_F"}, {"Portal_S", "Scene_S"}};
    for (const PortalCase& pc : cases) {
        SCOPED_TRACE(pc.portal);
        Chain c(data.root().string());
        ASSERT_EQ(c.loaded, "");
        c.onlyRoom("N_Flat");
        S_Instance::StockedTimeScale = 1.5f;
        S_Instance::Coins = 7;
        c.t.run(1);
        eng::Animator* wipe = sceneTransition(c.t.engine);
        placePortal(c, pc.portal);

        int entered = -1, frame = 0;
        float scaleAtEntry = 0;
        for (; frame < 120 && c.t.engine.scenes().activeSceneName() == "Scene_N" && c.t.engine.find("P_Player") == c.player;
             ++frame) {
            c.t.run(1);
            if (entered < 0 && S_Instance::PlayerSpeed == 0) {
                entered = frame;
                scaleAtEntry = S_Instance::StockedTimeScale;
                EXPECT_EQ(wipe->currentState(), "Start") << "the scene closes before the load";
                EXPECT_EQ(c.body()->velocity().x, 0.0f);
            }
        }
        ASSERT_GE(entered, 0) << "the character never entered the portal";
        // One game second at time scale 1.5 is 2/3 of a real second: 20 frames of 1/30 s after
        // the frame of the entry, the last of them loads (the loop counted it, then stopped).
        EXPECT_EQ(frame - 1 - entered, 20);
        EXPECT_EQ(c.t.engine.scenes().activeSceneName(), pc.scene);
        EXPECT_EQ(S_Instance::StockedTimeScale, scaleAtEntry) << "the ramp stood still while waiting";
        EXPECT_EQ(S_Instance::Coins, 7);
        if (std::string(pc.scene) == "Scene_N") {
            // The same mode: a fresh Scene_N, opened with "First" since the run is under way.
            eng::GameObject* fresh = c.t.engine.find("P_Player");
            ASSERT_NE(fresh, nullptr);
            EXPECT_NE(fresh, c.player);
            c.t.run(1);
            EXPECT_EQ(sceneTransition(c.t.engine)->currentState(), "First");
        } else {
            EXPECT_NE(c.t.engine.find(std::string("Mode_") + (pc.scene + 6)), nullptr);
        }
    }
}

TEST(Portal, ScoreCoinsAndTimeScaleAreTheSameJustAfterTheLoad) {
    DataWithModes data;
    Chain c(data.root().string());
    ASSERT_EQ(c.loaded, "");
    c.onlyRoom("N_Flat");
    S_Instance::Coins = 3;
    c.t.run(1);
    placePortal(c, "Portal_G");
    int score = -1, coins = -1;
    float scale = -1;
    for (int frame = 0; frame < 120 && c.t.engine.scenes().activeSceneName() == "Scene_N"; ++frame) {
        score = S_Instance::Score;
        coins = S_Instance::Coins;
        scale = S_Instance::StockedTimeScale;
        c.t.run(1);
    }
    ASSERT_EQ(c.t.engine.scenes().activeSceneName(), "Scene_G");
    EXPECT_EQ(S_Instance::Score, score);
    EXPECT_GT(score, 0);
    EXPECT_EQ(S_Instance::Coins, coins);
    EXPECT_EQ(S_Instance::StockedTimeScale, scale);
}

TEST(Portal, AnythingButTheCharacterIsIgnored) {
    Chain c;
    ASSERT_EQ(c.loaded, "");
    c.onlyRoom("N_Flat");
    c.t.run(1);
    // Behind the character, so only the calls below reach it.
    eng::GameObject* portal =
        c.t.engine.instantiate(c.t.engine.resources().templateNamed("Portal_G"), {c.x() - 10, 0, 0});
    c.t.run(1);
    auto* component = portal->getComponent<S_Portal_G>();
    ASSERT_NE(component, nullptr);
    for (const char* tag : {"Untagged", "Ground", "Deadly"}) {
        eng::Contact contact;
        contact.otherTag = tag;
        component->onTriggerEnter(contact);
    }
    c.t.run(45);
    EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
    EXPECT_FALSE(c.t.engine.scenes().pending().has_value());
    EXPECT_EQ(c.t.engine.scenes().activeSceneName(), "Scene_N");
}

// Scene_N with a "Portal_G" in the character's way, run up to the frame the character entered it.
struct Waiting {
    Waiting() : c(data.root().string()) {
        EXPECT_EQ(c.loaded, "");
        c.onlyRoom("N_Flat");
        c.t.run(1);
        placePortal(c, "Portal_G");
        for (int frame = 0; frame < 60 && S_Instance::PlayerSpeed != 0; ++frame) c.t.run(1);
        EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f) << "the character never entered the portal";
    }
    DataWithModes data;
    Chain c;
};

TEST(Portal, ADeathWhileWaitingKeepsTheLoadWaiting) {
    Waiting w;
    Chain& c = w.c;
    c.t.engine.time().setTimeScale(0);  // as a death does
    c.t.run(120);
    EXPECT_EQ(c.t.engine.scenes().activeSceneName(), "Scene_N");
}

// The pause menu opened in a portal's wait: the run stays stopped, a resume does not set the
// character running through the scene change, and the portal's load comes on time.
TEST(Portal, APauseAndResumeWhileWaitingLeaveTheCharacterStopped) {
    Waiting w;
    Chain& c = w.c;
    int waited = 0;
    EXPECT_EQ(Run::State(), RunState::Leaving);
    eng::GameObject* hud = c.t.engine.find("UI_HUD");
    ASSERT_NE(hud, nullptr);
    hud->getComponent<S_UI_Pause>()->OnButtonClicked();
    c.t.run(1);
    ++waited;
    eng::GameObject* menu = c.t.engine.find("UI_PauseMenu");
    ASSERT_NE(menu, nullptr) << "the pause menu opens all the same";
    EXPECT_EQ(Run::State(), RunState::Leaving) << "a run that is leaving is not paused";
    menu->getComponent<S_UI_PauseMenu>()->ResumeClicked();
    const float x = c.x();
    const int score = S_Instance::Score;
    for (; c.t.engine.scenes().activeSceneName() == "Scene_N" && waited < 60; ++waited) {
        c.t.run(1);
        if (c.t.engine.scenes().activeSceneName() != "Scene_N") break;
        EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
        EXPECT_EQ(S_Instance::Score, score);
        EXPECT_EQ(c.x(), x) << "no forward move while leaving";
    }
    // One game second at time scale 1: the 30th frame after the entry loads the next scene.
    EXPECT_EQ(waited, 29);
    EXPECT_EQ(c.t.engine.scenes().activeSceneName(), "Scene_G");
}

} // namespace
