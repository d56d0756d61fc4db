// The table of modes against what reads it: the type names the data files use make that mode's
// controller and its portal, the skin catalogue's columns are the table's
// sprite fields, the letters name each mode once, and the level objects reach the controllers
// the table says, in mode order.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "game/objects/Addressed.h"
#include "game/ui/menu/SkinCatalogue.h"
#include "game/ui/menu/SkinTable.h"
#include "game/world/S_Portal.h"
#include "tests/game/player/ModeFixture.h"

namespace {

TEST(ModesTable, EachModesTypeNamesMakeItsControllerAndItsPortal) {
    test::TestEngine t(test::gameData());
    registerGameTypes(t.engine);
    forEachMode([&](auto constant) {
        constexpr Mode mode = decltype(constant)::value;
        const ModeInfo& m = modeInfo(mode);
        SCOPED_TRACE(m.letter);
        EXPECT_EQ(m.mode, mode) << "the table is in mode order";
        const eng::TypeRegistry::Info* controllerType = t.engine.types().find(m.controller);
        ASSERT_NE(controllerType, nullptr) << m.controller;
        const std::unique_ptr<eng::Component> controller = controllerType->make();
        auto* asController = dynamic_cast<ModeController<mode>*>(controller.get());
        ASSERT_NE(asController, nullptr);
        EXPECT_EQ(asController->mode(), mode);
        EXPECT_EQ(t.engine.types().nameOf(typeid(ModeController<mode>)), m.controller);

        const eng::TypeRegistry::Info* portalType = t.engine.types().find(m.portal);
        ASSERT_NE(portalType, nullptr) << m.portal;
        const std::unique_ptr<eng::Component> portal = portalType->make();
        EXPECT_NE(dynamic_cast<PortalTo<mode>*>(portal.get()), nullptr);
        EXPECT_EQ(t.engine.types().nameOf(typeid(PortalTo<mode>)), m.portal);
        EXPECT_EQ(m.scene, lettered("Scene_", mode));
    });
}

TEST(ModesTable, TheLettersNameEachModeOnce) {
    std::set<char> letters;
    for (const ModeInfo& m : kModes) {
        letters.insert(m.letter);
        EXPECT_EQ(modeOfLetter(m.letter), m.mode) << m.letter;
    }
    EXPECT_EQ(letters, (std::set<char>{'F', 'G', 'N', 'S', 'T'}));
    for (char other : {'n', 'X', '_', '\0'}) EXPECT_EQ(modeOfLetter(other), std::nullopt) << int(other);
    EXPECT_EQ(lettered("RoomProof_", Mode::Thrust), "RoomProof_T");
}

// The skin catalogue's ten columns are each mode's floor then air sprite, in mode order, and
// the registry fields they fill are the ones the controllers wear.
TEST(ModesTable, TheSkinColumnsAreTheModesSpriteFields) {
    std::set<int> columns;
    for (const ModeInfo& m : kModes) {
        SCOPED_TRACE(m.letter);
        EXPECT_EQ(m.skinColumn, 2 * int(m.mode));
        EXPECT_EQ(&SkinCatalogue::registryField(m.skinColumn), m.floorSprite);
        EXPECT_EQ(&SkinCatalogue::registryField(m.skinColumn + 1), m.airSprite);
        columns.insert(m.skinColumn);
        columns.insert(m.skinColumn + 1);
    }
    EXPECT_EQ(int(columns.size()), skins::kSpritesPerSkin);
    EXPECT_EQ(*columns.rbegin(), skins::kSpritesPerSkin - 1);
}

std::vector<Mode> modesOf(const std::vector<PlayerController*>& reached) {
    std::vector<Mode> modes;
    for (const PlayerController* c : reached) modes.push_back(c->mode());
    return modes;
}

TEST(ModesTable, LevelObjectsReachTheControllersOfTheirModesInModeOrder) {
    modetest::ModeRun r(Mode::Normal);
    ASSERT_MODE_LOADED(r);
    std::vector<PlayerController*> zone, launch;
    addressed::zoneFlags(*r.player, [&](PlayerController& c) { zone.push_back(&c); });
    addressed::launch(*r.player, [&](PlayerController& c) { launch.push_back(&c); });
    EXPECT_EQ(modesOf(zone), (std::vector<Mode>{Mode::Normal, Mode::Gravity, Mode::Thrust}));
    EXPECT_EQ(modesOf(launch), (std::vector<Mode>{Mode::Normal, Mode::Gravity, Mode::Thrust, Mode::Flip}));
    EXPECT_EQ(addressed::cubeDeath(*r.player), r.controllers[size_t(Mode::Flip)]);
    // The very controllers on the character, not copies.
    EXPECT_EQ(zone.front(), r.controllers[size_t(Mode::Normal)]);
    EXPECT_EQ(launch.back(), r.controllers[size_t(Mode::Flip)]);

    // A character without a flip controller has no switch-cube death to call.
    eng::GameObject* bare = r.t.engine.createObject("Bare");
    EXPECT_EQ(addressed::cubeDeath(*bare), nullptr);
    int reached = 0;
    addressed::launch(*bare, [&](PlayerController&) { ++reached; });
    EXPECT_EQ(reached, 0);
}

} // namespace
