// The room chain on Scene_N: two rooms at a time, one template for every room, triggers that
// only the character fires, the height lock, and the opening transition of a run.
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "game/world/S_TriggerRoomSpawner.h"
#include "game/world/SceneTransition.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using worldtest::Chain;

TEST(RoomChain, AfterEachSpawnOnlyTheFiredRoomAndTheNewOneExist) {
    Chain c;
    ASSERT_EQ(c.loaded, "");
    // Rooms with nothing at the height the character is carried at, drawn at random.
    c.spawner->Room_ref.clear();
    // The list is replaced before the first frame, because that frame already places a room behind
    // the start room.
    for (const char* room : {"N_Flat", "N_Gap", "N_Hop"})
        c.spawner->Room_ref.push_back(&c.t.engine.resources().templateNamed(room));
    c.t.run(1);
    ASSERT_EQ(c.rooms().size(), 2u);
    EXPECT_EQ(c.rooms()[0]->name(), "StartRoom");
    EXPECT_FLOAT_EQ(c.rooms()[1]->position().x, 40.3f);

    // carry() hands over the room that was newest before the spawn and the one that is newest
    // after it. The 2000 frames are only a ceiling: the loop ends at the fifth spawn.
    int spawns = c.carry(5, 2000, [&](eng::GameObject* fired, eng::GameObject* placed) {
        std::vector<eng::GameObject*> rooms = c.rooms();
        // A failed ASSERT here leaves the lambda only, which keeps rooms[1] from being read out of
        // range; carry() itself goes on.
        ASSERT_EQ(rooms.size(), 2u);
        EXPECT_EQ(rooms[0], fired) << "the room whose trigger fired stays";
        EXPECT_EQ(rooms[1], placed);
        EXPECT_EQ(S_Instance::PreviousRoom.get(), fired) << "and is the next to go";
        EXPECT_NEAR(placed->position().x - fired->position().x, 40.3f, 1e-3f);
        EXPECT_EQ(placed->position().y, -2.5f);
    });
    // Without this count the checks in the lambda could pass by never running.
    EXPECT_EQ(spawns, 5);
}

TEST(RoomChain, ASingleTemplateGivesEveryRoom) {
    Chain c;
    ASSERT_EQ(c.loaded, "");
    c.onlyRoom("N_Gap");
    c.t.run(1);
    std::vector<std::string> names = c.roomNames();
    c.carry(4, 2000, [&](eng::GameObject*, eng::GameObject* placed) { names.push_back(placed->name()); });
    // Six names: the start room, the room placed in the first frame, and four from carry().
    EXPECT_EQ(names, (std::vector<std::string>{"StartRoom", "N_Gap", "N_Gap", "N_Gap", "N_Gap", "N_Gap"}));
}

TEST(RoomChain, ATriggerEnteredByAnythingButTheCharacterDoesNothingAndStays) {
    Chain c;
    ASSERT_EQ(c.loaded, "");
    c.t.run(1);
    eng::GameObject* room = c.rooms()[1];
    auto* trigger = room->findChild("Trigger")->getComponent<S_TriggerRoomSpawner>();
    ASSERT_NE(trigger, nullptr);
    // "Player" is in the list because it is only the beginning of the tag that does fire,
    // "Player_Pawn": the whole tag has to match.
    for (const char* tag : {"Untagged", "Ground", "Deadly", "Player"}) {
        SCOPED_TRACE(tag);
        eng::Contact contact;
        contact.otherTag = tag;
        trigger->onTriggerEnter(contact);
        c.t.run(1);
        EXPECT_EQ(room->findChild("Trigger"), &trigger->gameObject());
        EXPECT_EQ(c.rooms().size(), 2u);
    }
    // The character's own tag fires it: a third room appears, the start room goes.
    eng::Contact pawn;
    pawn.otherTag = "Player_Pawn";
    trigger->onTriggerEnter(pawn);
    // No frame runs between the two calls, so the trigger object is still there to receive the
    // second one.
    trigger->onTriggerEnter(pawn);  // a second overlap in the same frame spawns nothing more
    c.t.run(1);
    EXPECT_EQ(room->findChild("Trigger"), nullptr);
    ASSERT_EQ(c.rooms().size(), 2u);
    EXPECT_EQ(c.rooms()[0], room);
    // Two room lengths from the origin: 40.3 + 40.3 = 80.6. A second spawn would have put the
    // newest room further on.
    EXPECT_NEAR(c.rooms()[1]->position().x, 80.6f, 1e-3f);
}

TEST(RoomChain, ARoomMovedOffItsHeightIsPutBackNextFrameWithItsX) {
    Chain c;
    ASSERT_EQ(c.loaded, "");
    c.t.run(1);
    eng::GameObject* room = c.rooms()[1];
    // The second move is only 0.0001 off the height, so a check with a tolerance would miss it; x
    // is kept even when negative, while z returns to 0.
    const eng::Vec3 moves[] = {{40.3f, 0, 5}, {12.25f, -2.4999f, -3}, {-7, 100, 0}};
    for (eng::Vec3 m : moves) {
        room->setPosition(m);
        c.t.run(1);
        EXPECT_EQ(room->position().x, m.x);
        EXPECT_EQ(room->position().y, -2.5f);
        EXPECT_EQ(room->position().z, 0.0f);
    }
}

struct OpeningCase {
    bool promod;
    float stockedTimeScale;
    const char* state;
};

TEST(RoomChain, TheRunOpensWithDepopAndALaterEntryWithFirst) {
    // "Depop" goes with exactly the scale a run starts at, 1.0 normally and 1.5 in pro mode. Pro
    // mode at 1.0 gives "First", so being at or below the start is not enough.
    const OpeningCase cases[] = {
        {false, 1.0f, "Depop"}, {false, 1.2f, "First"}, {true, 1.5f, "Depop"}, {true, 1.0f, "First"},
        {true, 1.7f, "First"},
    };
    for (const OpeningCase& oc : cases) {
        SCOPED_TRACE(testing::Message() << "promod " << oc.promod << " at " << oc.stockedTimeScale);
        Chain c;
        ASSERT_EQ(c.loaded, "");
        // Set after Chain is built, since its constructor resets S_Instance, and before the first
        // frame, which picks the opening state.
        S_Instance::promod = oc.promod;
        S_Instance::StockedTimeScale = oc.stockedTimeScale;
        c.t.run(1);
        eng::Animator* wipe = sceneTransition(c.t.engine);
        ASSERT_NE(wipe, nullptr);
        EXPECT_EQ(wipe->currentState(), oc.state);
        // About half a second later the scene is open.
        c.t.run(20);
        EXPECT_EQ(wipe->currentState(), "Open");
    }
}

TEST(RoomChain, AnEmptyRoomListPlacesNothingAndSaysSo) {
    Chain c;
    ASSERT_EQ(c.loaded, "");
    c.spawner->Room_ref.clear();
    // First_ref is cleared too, as it can supply the first room even when the list is empty.
    c.spawner->First_ref = nullptr;
    c.t.run(1);
    EXPECT_EQ(c.roomNames(), std::vector<std::string>{"StartRoom"});
    EXPECT_EQ(c.t.engine.log().count("RoomSpawner: Room_ref lists no room; the course ends here"), 1);
}

} // namespace
