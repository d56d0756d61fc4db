// Each mode's start leaves time to learn. Its start room asks for nothing; the room that
// always follows it holds the mode's simplest obstacle: one press whose window is at least 8
// frames at time scale 1, and whose last moment, counted from the end of the opening wipe at
// time scale 1.5 (a pro run's start), comes more than 3 s in. The figures are those of
// `rooms prove`: the window and the quiet time (to the last frame the first press may go down)
// of each first room at time scale 1.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/player/Modes.h"
#include "game/world/RoomProof.h"
#include "game/world/S_RoomSpawner.h"
#include "tests/support/TestEngine.h"

namespace {

struct StartRoom {
    char mode;
    int window;    // frames at time scale 1
    double quiet;  // game seconds from the first room's entry to its first press, at the latest
};

// As rooms prove measures them.
const StartRoom kStarts[] = {
    {'N', 23, 1.80}, {'G', 58, 1.90}, {'T', 9, 1.63}, {'F', 56, 1.83}, {'S', 48, 1.57},
};

// The character starts at x 0 of the start room, whose joint with the first room is at 40.3;
// the prover starts it at x 0.5 of the first room. It runs 10 units a game second.
constexpr double kStartRun = (S_RoomSpawner::kRoomSpacing + 0.5) / 10;
// The opening wipe, "Depop" in data/animations/SceneTransition.json: half a game second.
constexpr double kWipe = 0.5;
constexpr double kProScale = 1.5;
// The clock's ramp: the time scale grows by 0.003 a game second.
constexpr double kRamp = 0.003;

std::string roomFile(char mode, const char* kind) {
    return test::gameData() + "/rooms/" + mode + "/" + mode + "_" + kind + ".room";
}

TEST(StartRooms, LeaveMoreThanThreeSecondsBeforeAOnePressObstacleOfEightFrames) {
    for (const StartRoom& s : kStarts) {
        SCOPED_TRACE(s.mode);
        ProofResult start = proveRoom(test::gameData(), test::assetRoot(), roomFile(s.mode, "Start"), 1);
        ASSERT_TRUE(start.found) << start.error;
        EXPECT_TRUE(start.run.presses.empty()) << "the start room asks for nothing";

        ProofResult first = proveRoom(test::gameData(), test::assetRoot(), roomFile(s.mode, "Learn"), 1);
        ASSERT_TRUE(first.found) << first.error;
        EXPECT_EQ(first.run.presses.size(), 1u) << "one press";
        EXPECT_EQ(first.firstWindow, s.window);
        EXPECT_GE(first.firstWindow, 8);
        const double quiet = proofSeconds(first.lastFirstPress, 1);
        EXPECT_NEAR(quiet, s.quiet, 0.005);

        // Real seconds at time scale 1.5, the ramp counted as if it had reached its end value.
        const double game = kStartRun + quiet - kWipe;
        const double seconds = game / (kProScale + kRamp * (kStartRun + quiet));
        EXPECT_GE(seconds, 3.0) << game << " game seconds";
    }
}

// The scenes put them there: the start room at the origin and the first room after it.
TEST(StartRooms, EachModeSceneBeginsWithItsStartRoomAndItsFirstRoom) {
    for (const ModeInfo& m : kModes) {
        const char mode = m.letter;
        SCOPED_TRACE(m.scene);
        std::ifstream in(test::gameData() + "/scenes/" + m.scene + ".json");
        const nlohmann::json scene = nlohmann::json::parse(in, nullptr, true, true);
        std::string startRoom, firstRoom;
        for (const auto& o : scene["objects"]) {
            if (o.value("name", "") == "StartRoom") startRoom = o.value("template", "");
            if (o.value("name", "") == "RoomSpawner") firstRoom = o["components"][0].value("First_ref", "");
        }
        EXPECT_EQ(startRoom, std::string(1, mode) + "_Start");
        EXPECT_EQ(firstRoom, std::string(1, mode) + "_Learn");
    }
}

} // namespace
