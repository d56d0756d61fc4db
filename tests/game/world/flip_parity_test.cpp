// In a run, every press toggles the cubes of every room already spawned, the next room's
// too, so a flip room may be met with all its cubes the other way round. Each shipped flip room
// must clear that way as well: its gates swapped (Y for y) are proven at both time scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/world/RoomCheck.h"
#include "game/world/RoomProof.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

TEST(FlipRooms, EachClearsWithItsCubesTheOtherWayRound) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "F");
    int swapped = 0;
    for (const std::string& file : shippedRooms(test::gameData())) {
        if (fs::path(file).parent_path().filename() != "F") continue;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string room = text.str();
        // Only the grid: the legend and comments keep their letters.
        size_t grid = room.find("\ngrid\n"), objects = std::min(room.find("\nobjects"), room.size());
        ASSERT_NE(grid, std::string::npos) << file;
        bool any = false;
        for (size_t i = grid; i < objects; ++i)
            if (room[i] == 'Y' || room[i] == 'y') {
                room[i] = room[i] == 'Y' ? 'y' : 'Y';
                any = true;
            }
        if (!any) continue;
        ++swapped;
        fs::path copy = dir.path() / "F" / fs::path(file).filename();
        std::ofstream(copy) << room;
        for (float scale : {1.0f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << fs::path(file).filename() << " at time scale " << scale);
            ProofResult r = proveRoom(test::gameData(), test::assetRoot(), copy.string(), scale);
            EXPECT_EQ(r.error, "");
            EXPECT_TRUE(r.found);
        }
    }
    EXPECT_GE(swapped, 12);
}

} // namespace
