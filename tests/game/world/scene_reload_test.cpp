// A mode scene loaded again in the same process (the next run, a revive, a portal back) is
// built from templates that were read once: whatever the game chose in between, the skin
// above all, must show in the new scene as if its files had been read anew.
#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using worldtest::Chain;

// The character's picture once it stands on the floor of a freshly loaded Scene_N.
const eng::Sprite* standingPicture(Chain& c) {
    EXPECT_EQ(c.t.engine.loadSceneNow("Scene_N"), "");
    c.t.run(3);
    eng::GameObject* player = c.t.engine.find("P_Player");
    EXPECT_NE(player, nullptr);
    return player ? player->getComponent<eng::SpriteRenderer>()->sprite() : nullptr;
}

TEST(SceneReload, TheSkinChosenBetweenRunsIsTheOneTheNextRunWears) {
    Chain c;
    ASSERT_EQ(c.loaded, "");
    const eng::Sprite* basic = S_Instance::N_FloorSprite;
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(standingPicture(c), basic);

    const char* skins[] = {"Textures/PlayerSkins/Rainbow/Player_rainbow_N", "Textures/PlayerSkins/Basic/Player_N"};
    for (const char* path : skins) {
        const eng::Sprite* chosen = c.t.engine.resources().sprite(path);
        ASSERT_NE(chosen, nullptr) << path;
        S_Instance::N_FloorSprite = chosen;
        EXPECT_EQ(standingPicture(c), chosen) << path;
    }
}

} // namespace
