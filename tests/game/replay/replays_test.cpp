// Sessions recorded by the program and played back by it: the same end state byte for byte,
// the ten newest kept beside the best of each mode, the player's files untouched by playback,
// and recordings from another build or damaged ones refused in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/replay/Replays.h"
#include "tests/support/Program.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::readFile;
using test::runTavrune;
using test::writeFile;

// A session on the practice course: with no touch the character falls into the pit at about
// frame 96, and frame 119 skips the revive screen, ending the run and saving its score.
Outcome session(const test::TempDir& dir, const std::string& script, int frames = 120) {
    writeFile(dir.path() / "input.txt", script);
    return runTavrune(dir, {"--headless", "--frames", std::to_string(frames), "--seed", "7", "--scene", "Course_N",
                            "--input", (dir.path() / "input.txt").string(), "--dump-state"});
}

std::set<std::string> replayFiles(const test::TempDir& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.path() / "data" / "replays", ec)) names.insert(e.path().filename());
    return names;
}

std::string replayPath(const test::TempDir& dir, const std::string& name) {
    return (dir.path() / "data" / "replays" / name).string();
}

TEST(Replays, PlayingASessionBackEndsInTheSameStateWithoutTouchingThePlayersFiles) {
    test::TempDir dir;
    Outcome first = session(dir, "119 click SkipButton\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(fs::exists(dir.path() / "data" / "tavrune.qsv"));
    EXPECT_EQ(replayFiles(dir), (std::set<std::string>{"best-normal.replay", "run-000001.replay"}));
    EXPECT_EQ(readFile(replayPath(dir, "best-normal.replay")), readFile(replayPath(dir, "run-000001.replay")));

    // The second session starts from the first one's save and plays differently.
    Outcome second = session(dir, "30 down\n31 up\n150 click PlayButton\n", 200);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::string save = readFile(dir.path() / "data" / "tavrune.qsv");

    for (const auto& [name, expected] : {std::pair{"run-000001.replay", first.out}, {"run-000002.replay", second.out}}) {
        SCOPED_TRACE(name);
        Outcome played = runTavrune(dir, {"--headless", "--replay", replayPath(dir, name), "--dump-state"});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(played.out, expected);
    }
    EXPECT_NE(first.out, second.out);
    EXPECT_EQ(readFile(dir.path() / "data" / "tavrune.qsv"), save);
    // Playing back records nothing.
    EXPECT_EQ(replayFiles(dir).size(), 3u);
}

TEST(Replays, TheTenNewestSessionsAreKept) {
    test::TempDir dir;
    for (int i = 0; i < 12; ++i) ASSERT_EQ(runTavrune(dir, {"--headless", "--frames", "2"}).exitCode, 0);
    std::set<std::string> expected;
    for (int n = 3; n <= 12; ++n) expected.insert("run-0000" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".replay");
    EXPECT_EQ(replayFiles(dir), expected);
}

TEST(Replays, ARecordingFromAnotherBuildIsRefusedInOneLine) {
    test::TempDir dir;
    ASSERT_EQ(session(dir, "").exitCode, 0);
    std::string text = readFile(replayPath(dir, "run-000001.replay"));
    size_t at = text.find("fingerprint ") + 12;
    text[at] = text[at] == '0' ? '1' : '0';
    writeFile(dir.path() / "old.replay", text);
    Outcome o = runTavrune(dir, {"--headless", "--replay", (dir.path() / "old.replay").string(), "--dump-state"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("recorded by another build of the game or on other data"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

struct BadHeader {
    const char* name;
    const char* from;  // replaced in a good recording's text
    const char* to;
    const char* mentions;
};

TEST(Replays, DamagedRecordingsAndConflictingOptionsAreRefusedInOneLine) {
    test::TempDir dir;
    ASSERT_EQ(session(dir, "").exitCode, 0);
    const std::string good = readFile(replayPath(dir, "run-000001.replay"));
    const BadHeader cases[] = {
        {"a scene that is a path", "scene Course_N", "scene ../../etc/passwd", "not a scene name"},
        {"a seed that is not a number", "seed 7", "seed x7", "the seed"},
        {"a save that is not hex", "save -", "save 0g", "not valid hex"},
        {"settings cut in half a byte", "settings -", "settings abc", "not valid hex"},
        {"a save too large to carry", "save -", "save unrecorded", "save file that could not be recorded"},
        {"no fingerprint", "fingerprint ", "fingerprinted ", "no fingerprint"},
        {"no end", "end 120", "", "cut short"},
        {"a bad event", "0 touch 0", "0 touch many", ":"},
    };
    for (const BadHeader& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        writeFile(dir.path() / "bad.replay", text);
        Outcome o = runTavrune(dir, {"--headless", "--replay", (dir.path() / "bad.replay").string()});
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("bad.replay"), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    for (const char* option : {"--seed", "--scene", "--time-scale", "--input"}) {
        SCOPED_TRACE(option);
        Outcome o = runTavrune(dir, {"--headless", "--replay", replayPath(dir, "run-000001.replay"), option, "1"});
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.err, std::string("tavrune: ") + option + " comes from the replay; leave it out\n");
    }
    Outcome missing = runTavrune(dir, {"--headless", "--replay", (dir.path() / "none.replay").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.replay: not a regular file"), std::string::npos) << missing.err;
}

// The data half of the fingerprint: the same files in another folder hash the same, and a
// changed byte, a renamed or moved file, or a new one change it.
TEST(Replays, TheDataHashFollowsEveryFilesPathAndBytes) {
    auto tree = [](const std::vector<std::pair<std::string, std::string>>& files) {
        auto dir = std::make_unique<test::TempDir>();
        for (const auto& [name, bytes] : files) writeFile(dir->path() / "data" / name, bytes);
        return dir;
    };
    const std::vector<std::pair<std::string, std::string>> base = {
        {"a.json", "{}"}, {"rooms/N/Flat.room", "grid"}, {"rooms/Legend.room", "legend"}};
    const auto reference = tree(base);
    const uint64_t expected = dataTreeHash(reference->path() / "data");
    EXPECT_EQ(dataTreeHash(tree(base)->path() / "data"), expected) << "another folder, the same files";
    EXPECT_EQ(dataTreeHash((reference->path() / "data").string() + "/"), expected) << "a root with a slash";
    const std::vector<std::pair<const char*, std::vector<std::pair<std::string, std::string>>>> changed = {
        {"a byte", {{"a.json", "{ }"}, {"rooms/N/Flat.room", "grid"}, {"rooms/Legend.room", "legend"}}},
        {"a name", {{"b.json", "{}"}, {"rooms/N/Flat.room", "grid"}, {"rooms/Legend.room", "legend"}}},
        {"a folder", {{"a.json", "{}"}, {"rooms/G/Flat.room", "grid"}, {"rooms/Legend.room", "legend"}}},
        {"one more file", {{"a.json", "{}"}, {"rooms/N/Flat.room", "grid"}, {"rooms/Legend.room", "legend"}, {"c", ""}}},
    };
    for (const auto& [what, files] : changed) EXPECT_NE(dataTreeHash(tree(files)->path() / "data"), expected) << what;
}

} // namespace
