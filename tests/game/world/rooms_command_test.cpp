// `tavrune rooms check` on broken and good room files, the same message from a scene that
// lists a broken room, and every shipped room: it checks clean and its witnesses still clear
// it through the real runner at both time scales.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "engine/data/Resources.h"
#include "game/world/RoomCheck.h"
#include "game/world/RoomProof.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/Program.h"

namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::readFile;
using test::writeFile;

// Runs the real program as `rooms check` with the files as its last arguments, so the tests below
// judge the exit code and the printed text rather than the checker's functions.
Outcome roomsCheck(const test::TempDir& dir, const std::vector<std::string>& files) {
    std::vector<std::string> args = {"rooms", "check"};
    args.insert(args.end(), files.begin(), files.end());
    return test::runProgram(dir, args);
}

// A flat chain room, row by row; cases change it.
const std::vector<std::string> kFlatGrid = {
    std::string(62, '.'), std::string(62, '.'), std::string(62, '.'), std::string(62, '.'),
    std::string(62, '.'), std::string(62, '.'), std::string(62, '.'), std::string(62, '='),
    std::string(62, ':'), std::string(62, '~'),
};

// "# A test room." on line 1, "grid" on line 2, so grid row r is on line r + 3.
std::string room(std::vector<std::string> grid, const std::string& objects = "Trigger Room_Trigger 0 0\n") {
    std::string text = "# A test room.\ngrid\n";
    for (const std::string& row : grid) text += row + "\n";
    if (!objects.empty()) text += "objects\n" + objects;
    return text;
}

std::vector<std::string> withCell(int row, int column, char letter) {
    // Works on a copy, since the flat grid is shared by all the cases. Row and column count from 0
    // while messages count from 1: the cell at row 3, column 9 is reported at 6:10.
    std::vector<std::string> g = kFlatGrid;
    g[row][column] = letter;
    return g;
}

// One faulty room text, the 1-based line and column its message must name, and a piece of that
// message's wording. The text is a std::string and not a C string because one case holds zero
// bytes.
struct BrokenCase {
    const char* name;
    std::string text;
    int line, column;
    const char* says;
};

std::vector<BrokenCase> brokenCases() {
    std::vector<std::string> ragged = kFlatGrid;
    ragged[4].resize(40);
    std::vector<std::string> narrow = kFlatGrid;
    // Every row is cut to the same 60 letters, which keeps the grid from being ragged and leaves
    // its width as the only fault.
    for (std::string& r : narrow) r.resize(60);
    std::vector<std::string> lowEntry = kFlatGrid;
    for (int c = 0; c < 3; ++c) lowEntry[7][c] = '.';
    std::vector<std::string> hole = kFlatGrid;
    hole[9][30] = ':';
    std::vector<std::string> lowCeiling = kFlatGrid;
    // Row 5 leaves only row 6 open above the floor in row 7, one unit where two are asked for. The
    // ceiling begins at column index 55, but the message points at column 58, index 57, inside the
    // covered stretch.
    for (int c = 55; c < 62; ++c) lowCeiling[5][c] = 'X';
    return {
        {"an unknown letter", room(withCell(3, 9, 'Q')), 6, 10, "letter 'Q' is not in the legend"},
        {"a reserved letter", "legend\nq reserved Crate\n" + room(withCell(6, 20, 'q')), 11, 21, "reserved for Crate"},
        {"a ragged grid", room(ragged), 7, 41, "ragged grid"},
        {"no trigger", room(kFlatGrid, ""), 12, 1, "no room trigger"},
        {"a trigger off the root", room(kFlatGrid, "Trigger Room_Trigger 1.5 0\n"), 14, 1, "must sit at x 0"},
        {"an unknown object", room(kFlatGrid, "Trigger Room_Trigger 0 0\nBox Crate 3 3\n"), 15, 1, "no template \"Crate\""},
        {"a field of the wrong type",
         room(kFlatGrid, "Trigger Room_Trigger 0 0 S_TriggerRoomSpawner.Next_Spawn_Loc=\"left\"\n"), 14, 1,
         "field \"Next_Spawn_Loc\""},
        {"a field no component has", room(kFlatGrid, "Trigger Room_Trigger 0 0 S_Coin.value=1\n"), 14, 1,
         "has no S_Coin"},
        {"a grid narrower than the chain step", room(narrow), 3, 1, "not at the next room's root"},
        {"an entry below the joint", room(lowEntry), 11, 1, "the entry must be 3 units of flat ground"},
        {"a hole in the deadly row", room(hole), 12, 31, "bottom row must be deadly"},
        {"a ceiling too low over the exit", room(lowCeiling), 8, 58, "must leave 2 units open above its floor"},
        {"an empty file", "", 1, 1, "empty room file"},
        {"only comments", "# nothing here\n", 1, 1, "a room needs a grid"},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, 1, "not a room file"},
        {"an unknown header line", "cel 1 1\n" + room(kFlatGrid), 1, 1, "unknown line \"cel\""},
        {"a cell of no width", "cell 0 1\n" + room(kFlatGrid), 1, 6, "above 0"},
    };
}

// A witness beside the fixture, so that only the fault under test is reported.
void witnessFor(const fs::path& roomFile) {
    // Lists no presses at either scale, which suits a room that can be run straight through. The
    // extension is replaced on a temporary path, so the caller's path still names the room.
    writeFile(fs::path(roomFile).replace_extension(".witness"), "scale 1 frames 130 window 0\nscale 3 frames 45 window 0\n");
}

// Each case gets its own directory and a witness, so a missing witness can't add a second message
// to the one expected.
TEST(RoomsCheck, EachBrokenRoomGivesOneMessageAtItsPlaceAndExitsOne) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fs::create_directories(dir.path() / "N");
        fs::path file = dir.path() / "N" / "Broken.room";
        writeFile(file, c.text);
        witnessFor(file);
        Outcome o = roomsCheck(dir, {file.string()});
        EXPECT_EQ(o.exitCode, 1);
        std::string place = file.string() + ":" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ";
        // Searching backwards from position 0 can match only at the very start, so the output has
        // to begin with the place and not merely contain it.
        EXPECT_EQ(o.out.rfind(place, 0), 0u) << o.out;
        // Exactly one newline means one message: a fault that sets off a second complaint fails
        // here.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    }
}

TEST(RoomsCheck, AGoodRoomPassesAndOneWithoutAWitnessDoesNot) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "N");
    fs::path good = dir.path() / "N" / "Good.room", unproven = dir.path() / "N" / "Unproven.room";
    writeFile(good, room(kFlatGrid));
    witnessFor(good);
    writeFile(unproven, room(kFlatGrid));
    Outcome ok = roomsCheck(dir, {good.string()});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, "");
    // The good room is passed again beside the unproven one, to show that it adds nothing to the
    // output and doesn't hide the other's failure. The message names the witness path that was
    // looked for, not the room.
    Outcome missing = roomsCheck(dir, {good.string(), unproven.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, (dir.path() / "N" / "Unproven.witness").string() +
                               ":1:1: no witness; run tavrune rooms prove on the room\n");

    // Saved with Windows line endings, the room and its witness read the same.
    fs::path crlf = dir.path() / "N" / "Crlf.room";
    auto windows = [](std::string text) {
        // The insert pushes the newline one place on, so the search resumes two further. In "a\nb"
        // the newline at 1 moves to 2 and the next search starts at 3; a step of one would find
        // the same newline for ever.
        for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
        return text;
    };
    writeFile(crlf, windows(room(kFlatGrid)));
    witnessFor(crlf);
    // Reads back the witness just written and saves it again with the other line endings, so both
    // files of the pair are converted.
    writeFile(fs::path(crlf).replace_extension(".witness"), windows(readFile(fs::path(crlf).replace_extension(".witness"))));
    Outcome fromWindows = roomsCheck(dir, {crlf.string()});
    EXPECT_EQ(fromWindows.exitCode, 0);
    EXPECT_EQ(fromWindows.out, "");
}

// What is named as a room but is no room file is refused in one line, and a pipe is not
// waited on.
TEST(RoomsCheck, APipeOrAnOversizedFileIsRefusedInOneLine) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "N");
    const fs::path pipe = dir.path() / "N" / "Pipe.room", big = dir.path() / "N" / "Big.room";
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the check and the test with it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // 1 << 20 bytes are exactly 1024 KiB, so the room text in front takes the file over the limit.
    // The padding is a single comment line, which leaves size as the only thing wrong.
    writeFile(big, room(kFlatGrid) + std::string(1 << 20, '#'));
    witnessFor(big);
    Outcome o = roomsCheck(dir, {pipe.string(), big.string()});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.out, pipe.string() + ":1:1: cannot be read\n" + big.string() + ":1:1: larger than 1024 KiB\n");
}

// The witness is replayed through the real runner at both time scales: a room edited after it
// was proved (here a wall put across the flat run its press-less witness ran through) is
// reported at the witness's run for each scale, with where the character died.
TEST(RoomsCheck, AWitnessThatNoLongerClearsTheEditedRoomIsReported) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "N");
    fs::path file = dir.path() / "N" / "Walled.room";
    std::vector<std::string> walled = kFlatGrid;
    // Rows 3 to 6 put a wall four cells high on the floor of row 7, in the way of a run without
    // presses.
    for (int row = 3; row < 7; ++row) walled[row][30] = '=';
    writeFile(file, room(walled));
    witnessFor(file);
    Outcome o = roomsCheck(dir, {file.string()});
    EXPECT_EQ(o.exitCode, 1);
    const std::string witness = (dir.path() / "N" / "Walled.witness").string();
    const std::regex expected(witness + ":1:1: witness no longer clears the room at time scale 1 \\(dies at x=19\\.1\\); "
                              "run tavrune rooms prove .*\n" +
                              witness + ":2:1: witness no longer clears the room at time scale 3 \\(dies at x=19\\.1\\); "
                              "run tavrune rooms prove .*\n");
    EXPECT_TRUE(std::regex_match(o.out, expected)) << o.out;
}

// The passing side of the headroom limit: a ceiling in row 4 leaves rows 5 and 6 open, while the
// broken case with its ceiling in row 5 leaves only one.
TEST(RoomsCheck, ACeilingOverTheJointThatLeavesTheHeadroomPasses) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "G");
    fs::path file = dir.path() / "G" / "Corridor.room";
    std::vector<std::string> corridor = kFlatGrid;
    corridor[0] = corridor[1] = std::string(62, 'X');
    corridor[4] = std::string(62, 'X');  // its underside at local 4.5: exactly 2 units of headroom
    writeFile(file, room(corridor));
    witnessFor(file);
    Outcome o = roomsCheck(dir, {file.string()});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "");
}

TEST(RoomsCheck, ASceneListingABrokenRoomRefusesToLoadWithTheSameMessage) {
    test::TempDir dir;
    fs::path data = dir.path() / "data";
    // The scene is loaded from a full copy of the game data, so the shipped room isn't the one
    // that gets damaged.
    fs::copy(test::gameData(), data, fs::copy_options::recursive);
    fs::path gap = data / "rooms" / "N" / "N_Gap.room";
    std::string text = readFile(gap);
    // Puts an unknown letter in the first cell of the first run of twenty dots. The room must
    // contain such a run, since the result of find is used as an index unchecked.
    text[text.find("....................")] = 'Q';
    writeFile(gap, text);

    Outcome check = roomsCheck(dir, {gap.string()});
    ASSERT_EQ(check.exitCode, 1);
    // Drops the final newline, because the scene's error may carry the message in the middle of a
    // longer text.
    std::string message = check.out.substr(0, check.out.size() - 1);
    worldtest::Chain c(data.string());
    EXPECT_NE(c.loaded, "");
    EXPECT_NE(c.loaded.find(message), std::string::npos) << c.loaded << "\n" << message;
    EXPECT_EQ(c.t.engine.roots().size(), 0u) << "nothing of the scene was kept";
}

TEST(ShippedRooms, EveryRoomChecksCleanAndItsWitnessesClearIt) {
    std::vector<std::string> files = shippedRooms(test::gameData());
    ASSERT_GE(files.size(), 9u);  // eight hand-made rooms and more, and the starting room
    test::TestEngine t(test::gameData());
    registerGameTypes(t.engine);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print the messages themselves.
        EXPECT_EQ(checkRoom(t.engine, file), std::vector<std::string>{});
        Witness witness;
        std::string error;
        ASSERT_TRUE(readWitness(witnessPath(file), witness, error)) << error;
        for (float scale : kProvingScales) {
            SCOPED_TRACE(testing::Message() << "time scale " << scale);
            // Points into the witness and is null when the file has no run for this scale. Every
            // proving scale needs one.
            const WitnessRun* run = witness.at(scale);
            ASSERT_NE(run, nullptr);
            ProofOutcome o = playRoom(test::gameData(), test::assetRoot(), file, scale, run->presses);
            EXPECT_EQ(o.error, "");
            EXPECT_TRUE(o.cleared) << "died at x " << o.x << " after " << o.frames << " frames";
            // The frame count has to agree exactly, so a change that still lets the room be
            // cleared, but a frame sooner or later, also calls for a new witness.
            EXPECT_EQ(o.frames, run->frames);
        }
    }
}

TEST(ShippedRooms, WithoutItsPressesAHazardousRoomIsNotCleared) {
    // The replay means something only if the rooms can kill: every room whose witness needs a
    // press dies without it.
    for (const std::string& file : shippedRooms(test::gameData())) {
        Witness witness;
        std::string error;
        ASSERT_TRUE(readWitness(witnessPath(file), witness, error)) << error;
        for (const WitnessRun& run : witness.runs) {
            // A run without presses would be replayed unchanged and clear the room, so it can't
            // show that the room kills.
            if (run.presses.empty()) continue;
            SCOPED_TRACE(testing::Message() << file << " at " << run.scale);
            EXPECT_FALSE(playRoom(test::gameData(), test::assetRoot(), file, run.scale, {}).cleared);
        }
    }
}

} // namespace
