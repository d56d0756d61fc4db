// One run through all five mode scenes by their portals, N -> G -> T -> F -> S -> N: in each,
// the scene's own controller acts and the other four do nothing; the score, the coins and
// the time scale carry over every load; every entry after the first opens with "First".
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "engine/render/Animator.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/SceneTransition.h"
#include "tests/game/player/ModeFixture.h"

namespace {

TEST(FiveModes, OneRunPassesThroughEveryModeByPortalsAndKeepsItsState) {
    modetest::SceneRun run("Scene_N");
    ASSERT_EQ(run.loaded, "");
    test::TestEngine& t = run.t;
    S_Instance::Coins = 7;
    const Mode route[] = {Mode::Normal, Mode::Gravity, Mode::Thrust, Mode::Flip, Mode::Snake, Mode::Normal};
    const size_t legs = std::size(route);
    float lastScale = 0;
    for (size_t leg = 0; leg < legs; ++leg) {
        const Mode mode = route[leg];
        SCOPED_TRACE(testing::Message() << "leg " << leg << ", " << modeInfo(mode).scene);
        ASSERT_EQ(t.engine.scenes().activeSceneName(), modeInfo(mode).scene);
        t.run(1);
        eng::Animator* wipe = sceneTransition(t.engine);
        ASSERT_NE(wipe, nullptr);
        EXPECT_EQ(wipe->currentState(), leg == 0 ? "Depop" : "First");
        if (leg > 0) {
            // The carried time scale, ramped by the new scene's first frame.
            EXPECT_EQ(t.engine.time().timeScale(), S_Instance::StockedTimeScale);
            EXPECT_NEAR(S_Instance::StockedTimeScale, lastScale, 0.0002f);
            EXPECT_GT(S_Instance::StockedTimeScale, lastScale);
        }

        eng::GameObject* player = t.engine.find("P_Player");
        ASSERT_NE(player, nullptr);
        const auto controllers = modetest::controllersOf(*player);
        for (const ModeInfo& m : kModes) {
            const bool inCharge = m.mode == mode;
            EXPECT_EQ(controllers[size_t(m.mode)]->isEnabled, inCharge) << m.letter;
            EXPECT_EQ(controllers[size_t(m.mode)]->doOnce, inCharge) << m.letter;
        }
        const int scoreBefore = S_Instance::Score;
        const float x0 = player->position().x;
        t.run(10);
        EXPECT_GT(S_Instance::Score, scoreBefore) << "the run goes on scoring";
        EXPECT_GT(player->position().x, x0 + 3);
        EXPECT_EQ(S_Instance::Coins, 7);
        if (leg + 1 == legs) break;

        // The next mode's portal right in the character's way.
        const std::string portal = lettered("Portal_", route[leg + 1]);
        t.engine.instantiate(t.engine.resources().templateNamed(portal), {player->position().x + 1.5f, 0, 0});
        int score = -1, coins = -1;
        float scale = -1;
        const std::string here = t.engine.scenes().activeSceneName();
        for (int frame = 0; frame < 120 && t.engine.scenes().activeSceneName() == here; ++frame) {
            ASSERT_NE(t.engine.time().timeScale(), 0.0f) << "died before the portal";
            score = S_Instance::Score;
            coins = S_Instance::Coins;
            scale = S_Instance::StockedTimeScale;
            t.run(1);
        }
        ASSERT_EQ(t.engine.scenes().activeSceneName(), modeInfo(route[leg + 1]).scene);
        EXPECT_EQ(S_Instance::Score, score);
        EXPECT_EQ(S_Instance::Coins, coins);
        EXPECT_EQ(S_Instance::StockedTimeScale, scale);
        EXPECT_GT(S_Instance::StockedTimeScale, 1.0f);
        lastScale = scale;
    }
}

// Portals to and from every mode stand in the rooms each scene spawns, so a run can reach
// every mode from every other.
TEST(FiveModes, EveryScenesRoomsHoldPortalsIntoEveryOtherMode) {
    for (const ModeInfo& mode : kModes) {
        SCOPED_TRACE(mode.scene);
        modetest::SceneRun run(mode.scene);
        ASSERT_EQ(run.loaded, "");
        test::TestEngine& t = run.t;
        eng::GameObject* spawnerObject = t.engine.find("RoomSpawner");
        ASSERT_NE(spawnerObject, nullptr);
        auto* spawner = spawnerObject->getComponent<S_RoomSpawner>();
        ASSERT_NE(spawner, nullptr);
        std::string targets;
        int ownRooms = 0;
        for (const eng::Template* room : spawner->Room_ref) {
            ASSERT_NE(room, nullptr);
            ownRooms += room->name.rfind(lettered("", mode.mode) + "_", 0) == 0;
            for (const nlohmann::json& child : room->root.value("children", nlohmann::json::array())) {
                const std::string name = child.value("template", "");
                if (name.rfind("Portal_", 0) == 0 && targets.find(name.back()) == std::string::npos)
                    targets += name.back();
            }
        }
        for (const ModeInfo& other : kModes) {
            if (other.mode == mode.mode) continue;
            EXPECT_NE(targets.find(other.letter), std::string::npos) << "no portal into mode " << other.letter;
        }
        EXPECT_GE(ownRooms, 8);
    }
}

// The mode in force shows at a glance: each scene has a backdrop of its own behind the course.
TEST(FiveModes, EachSceneShowsABackdropOfItsOwn) {
    std::set<const eng::Sprite*> backdrops;
    for (const ModeInfo& mode : kModes) {
        SCOPED_TRACE(mode.scene);
        modetest::SceneRun run(mode.scene);
        ASSERT_EQ(run.loaded, "");
        test::TestEngine& t = run.t;
        eng::GameObject* camera = t.engine.find("MainCamera");
        ASSERT_NE(camera, nullptr);
        eng::GameObject* backdrop = camera->findChild("Background");
        ASSERT_NE(backdrop, nullptr);
        auto* renderer = backdrop->getComponent<eng::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sprite(), nullptr);
        backdrops.insert(renderer->sprite());
    }
    EXPECT_EQ(backdrops.size(), 5u);
}

} // namespace
