// The prover's runs with level objects in the room: a run that stalls against a face it did not
// die on (the vent lifting the runner into its ledge's corner) ends where it stopped making
// headway, so the search looks back from there and finds the press that rides the updraft.
#include <gtest/gtest.h>

#include "game/world/RoomProof.h"
#include "tests/support/TestEngine.h"

namespace {

std::string ventRoom() { return test::gameData() + "/rooms/N/N_Vent.room"; }

TEST(RoomProof, AStalledRunEndsWhereItStoppedMakingHeadway) {
    ProofOutcome o = playRoom(test::gameData(), test::assetRoot(), ventRoom(), 1, {});
    ASSERT_EQ(o.error, "");
    EXPECT_FALSE(o.cleared);
    // The ledge's face is at x 15.6; a runner at 10 units a second meets it in about 45 frames,
    // and the run is cut 0.5 s after it stopped moving on instead of at the 290-frame limit.
    EXPECT_NEAR(o.x, 15.2f, 0.1f);
    EXPECT_LE(o.frames, 50);
    EXPECT_GE(o.frames, 40);
}

TEST(RoomProof, TheSearchFindsThePressThatRidesTheVent) {
    ProofResult r = proveRoom(test::gameData(), test::assetRoot(), ventRoom(), 1);
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.found);
    ASSERT_EQ(r.run.presses.size(), 1u);
    EXPECT_TRUE(playRoom(test::gameData(), test::assetRoot(), ventRoom(), 1, r.run.presses).cleared);
}

} // namespace
