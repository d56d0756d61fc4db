// Sessions recorded by the program and played back by it: the same end state byte for byte,
// the ten newest kept beside the best of each mode, the player's files untouched by playback,
// and recordings from another build or damaged ones refused in one line.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/replay/Replays.h"
#include "tests/game/state/SaveTestSupport.h"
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
    EXPECT_NE(missing.err.find("none.replay: no such file"), std::string::npos) << missing.err;
}

} // namespace

namespace {

struct Edit {
    const char* name;
    const char* from;  // replaced in a good recording's text
    const char* to;
    const char* says;
};

// A recording edited anywhere that matters says so in one line and exit code 1: events moved
// or changed are told by the events' digest, a change that plays (another saved start, or a
// state hash that is not the one the session ended in) by the state at the end.
TEST(Replays, AnEditedRecordingIsToldInOneLineWithExitCodeOne) {
    test::TempDir dir;
    Outcome recorded = session(dir, "30 down\n31 up\n119 click SkipButton\n");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string good = readFile(replayPath(dir, "run-000001.replay"));
    const std::string stateHash = good.substr(good.find("digest ") + 24, 16);
    std::string golden = "save ";
    for (uint8_t b : test::readBytes(test::goldenSavePath())) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        golden += two;
    }
    const Edit edits[] = {
        {"a tap moved by 30 frames", "30 touch 1\n31 touch 0\n", "60 touch 1\n61 touch 0\n", "the recording was edited"},
        {"a frame time changed", "0 seconds 0.033333333333333333", "0 seconds 0.034", "the recording was edited"},
        {"an event taken out", "119 click SkipButton\n", "", "the recording was edited"},
        {"the saved start changed", "save -", golden.c_str(), "no longer ends where the recorded session did"},
        {"the end state's hash changed", stateHash.c_str(), "0123456789abcdef",
         "no longer ends where the recorded session did"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        std::string text = good;
        size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(e.from).size(), e.to);
        writeFile(dir.path() / "edited.replay", text);
        Outcome o = runTavrune(dir, {"--headless", "--replay", (dir.path() / "edited.replay").string()});
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_NE(o.err.find(e.says), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("edited.replay"), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    // The spelling of a line is not what it means: the same events written otherwise play.
    std::string respelled = good;
    respelled.replace(respelled.find("30 touch 1"), 10, "030 touch   1");
    writeFile(dir.path() / "respelled.replay", respelled);
    Outcome o = runTavrune(dir, {"--headless", "--replay", (dir.path() / "respelled.replay").string(), "--dump-state"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, recorded.out);
}

// Numbers go on from the newest whatever its width, never wrap, and never reuse a name.
TEST(Replays, RunNumbersGoOnPastSixDigitsAndTheTenNewestAreKept) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "data" / "replays";
    for (int n = 999990; n <= 999999; ++n) writeFile(folder / ("run-" + std::to_string(n) + ".replay"), "old\n");
    writeFile(folder / "run-000005.replay", "older\n");
    for (int i = 0; i < 2; ++i) ASSERT_EQ(runTavrune(dir, {"--headless", "--frames", "2"}).exitCode, 0);
    std::set<std::string> expected;
    for (int n = 999992; n <= 999999; ++n) expected.insert("run-" + std::to_string(n) + ".replay");
    expected.insert("run-1000000.replay");
    expected.insert("run-1000001.replay");
    EXPECT_EQ(replayFiles(dir), expected);
    EXPECT_EQ(readFile(folder / "run-999999.replay"), "old\n");
    EXPECT_EQ(readFile(folder / "run-1000001.replay").rfind("tavrune-replay 1\n", 0), 0u);
}

// A session killed in the middle leaves its recording on the disk as it went; the next start
// closes it and keeps it, and it plays back to where the session got.
TEST(Replays, AKilledSessionsRecordingIsKeptAndPlaysUpToTheCrash) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data / "replays");
    std::string command = test::quoted(TAVRUNE_BINARY) + " --headless --frames 100000000 --bot 5 --data-dir " +
                          test::quoted(data.string()) + " >/dev/null 2>&1 & echo $!";
    FILE* started = popen(command.c_str(), "r");
    ASSERT_NE(started, nullptr);
    int pid = 0;
    ASSERT_EQ(fscanf(started, "%d", &pid), 1);
    pclose(started);
    const fs::path open = data / "replays" / ("session-" + std::to_string(pid) + ".replay.tmp");
    // The writer flushes at least every two seconds: wait until the file is past frame 100.
    auto lastFrame = [&] {
        const std::string text = readFile(open);
        const size_t end = text.rfind('\n');
        const size_t begin = end == std::string::npos ? end : text.rfind('\n', end - 1);
        return begin == std::string::npos ? 0ull : std::strtoull(text.c_str() + begin + 1, nullptr, 10);
    };
    for (int i = 0; i < 1500 && lastFrame() < 100; ++i) usleep(20000);
    usleep(300000);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    for (int i = 0; i < 100 && kill(pid, 0) == 0; ++i) usleep(20000);
    const std::string written = readFile(open);
    ASSERT_NE(written.find("\n"), std::string::npos);
    EXPECT_EQ(written.find("\nend "), std::string::npos);

    Outcome next = runTavrune(dir, {"--headless", "--frames", "1"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_FALSE(fs::exists(open));
    EXPECT_EQ(replayFiles(dir), (std::set<std::string>{"run-000001.replay", "run-000002.replay"}));
    const std::string kept = readFile(replayPath(dir, "run-000001.replay"));
    const size_t lastLine = kept.rfind('\n', kept.size() - 2);
    const std::string endLine = kept.substr(lastLine + 1);
    ASSERT_EQ(endLine.rfind("end ", 0), 0u) << endLine;
    const uint64_t frames = std::stoull(endLine.substr(4));
    EXPECT_GT(frames, 60u);
    EXPECT_NE(next.err.find("a session ended without closing its replay; what it wrote (" + std::to_string(frames) +
                            " frames) is kept as " + replayPath(dir, "run-000001.replay")),
              std::string::npos)
        << next.err;

    Outcome played = runTavrune(dir, {"--headless", "--replay", replayPath(dir, "run-000001.replay"), "--dump-state"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.out.find("\"frames\": " + std::to_string(frames) + ","), std::string::npos) << played.out;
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
