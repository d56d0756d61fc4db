// Skin resolution against the generated sprites: every catalogue path names a sprite on disk
// (irregular names included), an owned selection fills the registry's ten fields and the
// picture, and an unowned or out-of-range selection changes nothing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "game/state/S_Instance.h"
#include "game/ui/menu/Picture.h"
#include "game/ui/menu/SkinCatalogue.h"
#include "game/ui/menu/SkinTable.h"
#include "tests/support/TestEngine.h"

namespace {

// S_Instance is static and outlives the fixture, so it is reset on both sides of a test: a skin
// selected or unlocked in one must not reach the next.
struct Catalogue : ::testing::Test {
    Catalogue() {
        S_Instance::Reset();
        picture = t.engine.createObject("Player_png");
        picture->addComponent<eng::Image>();
    }
    ~Catalogue() override { S_Instance::Reset(); }
    eng::Resources& resources() { return t.engine.resources(); }
    // There are nine flags for ten skins: skin 0 has none and counts as owned without one.
    static void ownAll() {
        S_Instance::unlockedSkin1 = S_Instance::unlockedSkin2 = S_Instance::unlockedSkin3 = S_Instance::unlockedSkin4 =
            S_Instance::unlockedSkin5 = S_Instance::unlockedSkin6 = S_Instance::unlockedSkin7 =
                S_Instance::unlockedSkin8 = S_Instance::unlockedSkin9 = true;
    }
    std::string fieldPath(int column) const {
        const eng::Sprite* s = SkinCatalogue::registryField(column);
        return s ? s->path : "<none>";
    }

    test::TestEngine t{test::gameData()};
    eng::GameObject* picture = nullptr;
};

TEST_F(Catalogue, EveryPathNamesASpriteOnDisk) {
    int found = 0;
    for (int id = 0; id < skins::kSkinCount; ++id)
        for (int col = 0; col < skins::kSpritesPerSkin; ++col) {
            const std::string path = skins::spritePath(id, col);
            const eng::Sprite* s = resources().sprite(path);
            EXPECT_NE(s, nullptr) << "no sprite file for " << path;
            // A missing sprite is reported and skipped, so one run lists them all.
            if (!s) continue;
            ++found;
            EXPECT_EQ(s->width, 16) << path;
            EXPECT_EQ(s->height, 16) << path;
            EXPECT_FLOAT_EQ(s->pixelsPerUnit, 320) << path;
        }
    // Ten skins of ten sprites, written as a number: if the catalogue's own counts shrank, the
    // loops would just run fewer times, and this would notice.
    EXPECT_EQ(found, 100);
}

// The names the resource set really has, irregular ones first: a table typed by hand, not
// derived from the catalogue, so a "tidied" name fails here.
TEST_F(Catalogue, ResolvesTheIrregularNamesAsTheyAre) {
    // Case matters even within one skin: skin 7 has "jump_F" in column 7 but "Jump_S" in column 9.
    const struct { int id, column; const char* path; } cases[] = {
        {0, 0, "Textures/PlayerSkins/Basic/Player_N"},
        {0, 5, "Textures/PlayerSkins/Basic/Player_thrust"},
        {1, 0, "Textures/PlayerSkins/Girl/Player_girl"},
        {1, 1, "Textures/PlayerSkins/Girl/Player_girl_jump_N"},
        {4, 2, "Textures/PlayerSkins/Mustach/Player_mustach_G"},
        {6, 5, "Textures/PlayerSkins/Rise/Player_rise_thrust"},
        {7, 7, "Textures/PlayerSkins/Psy/Player_Psy_jump_F"},
        {7, 9, "Textures/PlayerSkins/Psy/Player_Psy_Jump_S"},
        {8, 5, "Textures/PlayerSkins/Spy/Player_Spy_Thrust"},
        {9, 5, "Textures/PlayerSkins/Inv/Player_Inv_Thrust"},
        {9, 8, "Textures/PlayerSkins/Inv/Player_Inv_S"},
    };
    // resolve refuses a skin that is not owned, and the cases reach up to id 9.
    ownAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        S_Instance::selectedSkinID = c.id;
        ASSERT_TRUE(SkinCatalogue::resolve(resources(), picture));
        EXPECT_EQ(fieldPath(c.column), c.path);
        ASSERT_NE(resources().sprite(c.path), nullptr);
    }
}

TEST_F(Catalogue, AnOwnedSkinFillsTheTenFieldsInOrderAndThePicture) {
    ownAll();
    // The registry is not reset between skins, so each resolve must overwrite all ten fields; one
    // left from the skin before would show up as a wrong path.
    for (int id = 0; id < skins::kSkinCount; ++id) {
        SCOPED_TRACE(id);
        S_Instance::selectedSkinID = id;
        ASSERT_TRUE(SkinCatalogue::resolve(resources(), picture));
        for (int col = 0; col < skins::kSpritesPerSkin; ++col) EXPECT_EQ(fieldPath(col), skins::spritePath(id, col));
        // Compares pointers: the picture shows the very sprite held in the first field, not just
        // one with the same path.
        EXPECT_EQ(Picture::get(picture), S_Instance::N_FloorSprite);
    }
    // Skin 9 was resolved last and is still worn. The literal paths check columns 0 and 9 without
    // relying on spritePath, which gave the expected values in the loop.
    EXPECT_EQ(S_Instance::N_FloorSprite->path, "Textures/PlayerSkins/Inv/Player_Inv_N");
    EXPECT_EQ(S_Instance::S_AirSprite->path, "Textures/PlayerSkins/Inv/Player_Inv_jump_S");
}

TEST_F(Catalogue, FreshInstallWearsBasic) {
    ASSERT_TRUE(SkinCatalogue::resolve(resources(), picture));
    EXPECT_EQ(fieldPath(0), "Textures/PlayerSkins/Basic/Player_N");
    EXPECT_EQ(fieldPath(9), "Textures/PlayerSkins/Basic/Player_jump_S");
    EXPECT_EQ(Picture::get(picture)->path, "Textures/PlayerSkins/Basic/Player_N");
}

// Unowned and impossible identifiers (an edited save): after a skin was resolved neither the
// fields nor the picture move; before any was, the runner wears the basic skin rather than no
// sprite at all. The selection itself is never rewritten.
TEST_F(Catalogue, AnUnownedOrOutOfRangeSelectionChangesNothing) {
    // 5, 9 and 1 are real skins whose flags are unset; -1 and 10 lie just outside the range 0 to
    // 9, and the last two are the extremes of int.
    const int selections[] = {5, 9, 1, -1, 10, INT_MIN, INT_MAX};
    for (bool earlier : {false, true}) {
        for (int id : selections) {
            SCOPED_TRACE(testing::Message() << "id " << id << (earlier ? " after Cat" : " at start"));
            S_Instance::Reset();
            // The picture object is shared by all the cases and Reset is only called on the
            // registry, so it is emptied here or it would still show the sprite of the case
            // before.
            Picture::set(picture, nullptr);
            if (earlier) {
                // Skin 2 is not among the refused selections, so its sprites can be told from both
                // the basic ones and those asked for.
                S_Instance::unlockedSkin2 = true;
                S_Instance::selectedSkinID = 2;
                ASSERT_TRUE(SkinCatalogue::resolve(resources(), picture));
            }
            std::string before[skins::kSpritesPerSkin];
            for (int col = 0; col < skins::kSpritesPerSkin; ++col)
                before[col] = earlier ? fieldPath(col) : skins::spritePath(0, col);
            // For selection 5, the picture must show skin 2's first sprite if that skin was worn
            // earlier, and skin 0's at the start.
            const std::string shown = earlier ? skins::spritePath(2, 0) : skins::spritePath(0, 0);

            S_Instance::selectedSkinID = id;
            // False means the selection was refused, not that nothing was written: at the start
            // the same call fills the fields with the basic skin.
            EXPECT_FALSE(SkinCatalogue::resolve(resources(), picture));
            for (int col = 0; col < skins::kSpritesPerSkin; ++col) EXPECT_EQ(fieldPath(col), before[col]) << col;
            ASSERT_NE(Picture::get(picture), nullptr);
            EXPECT_EQ(Picture::get(picture)->path, shown);
            EXPECT_EQ(S_Instance::selectedSkinID, id);
            // Resolving again changes nothing more.
            EXPECT_FALSE(SkinCatalogue::resolve(resources(), picture));
            EXPECT_EQ(fieldPath(0), before[0]);
        }
    }
}

TEST_F(Catalogue, OwnershipFollowsTheFlags) {
    S_Instance::unlockedSkin3 = true;
    // With only flag 3 set, 0 is owned without a flag, 3 through its flag, 1 and 9 are not, and -1
    // and 10 are answered with false although no flag exists for them.
    const struct { int id; bool owned; } cases[] = {{0, true}, {1, false}, {3, true}, {9, false}, {-1, false}, {10, false}};
    for (const auto& c : cases) EXPECT_EQ(SkinCatalogue::isOwned(c.id), c.owned) << c.id;
}

} // namespace
