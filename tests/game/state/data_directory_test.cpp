// The program and its data directory, as an unlucky player or a hostile folder would have it:
// the save loaded at start whatever the first scene, one process at a time in a directory,
// folders and files that are not what they should be (loops of links, pipes, devices, huge
// files), and counters at their limits.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/state/SaveFormat.h"
#include "tests/game/state/SaveTestSupport.h"
#include "tests/support/Program.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::readFile;
using test::writeFile;

// The program with these arguments and this data directory, killed after `seconds` (a hang
// shows as exit code -1); output in files in `dir`.
Outcome runWith(const test::TempDir& dir, const fs::path& dataDir, const std::vector<std::string>& args,
                int seconds = 60) {
    std::string command = "timeout -s KILL " + std::to_string(seconds) + " " + test::quoted(TAVRUNE_BINARY);
    for (const std::string& a : args) command += " " + test::quoted(a);
    command += " --data-dir " + test::quoted(dataDir.string());
    command += " </dev/null >" + test::quoted((dir.path() / "stdout").string());
    command += " 2>" + test::quoted((dir.path() / "stderr").string());
    int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
    o.out = readFile(dir.path() / "stdout");
    o.err = readFile(dir.path() / "stderr");
    return o;
}

// Starts the program in the background; `before` runs in the child first (it knows its pid).
pid_t spawn(const test::TempDir& dir, const fs::path& dataDir, std::vector<std::string> args,
            const std::function<void()>& before = {}) {
    args.insert(args.begin(), TAVRUNE_BINARY);
    args.push_back("--data-dir");
    args.push_back(dataDir.string());
    pid_t pid = fork();
    if (pid == 0) {
        if (before) before();
        int out = ::open((dir.path() / "spawned.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 2);
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(TAVRUNE_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

bool waitFor(const std::function<bool()>& done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

nlohmann::json savedRecord(const test::TempDir& dir, const fs::path& dataDir) {
    Outcome shown = runWith(dir, dataDir, {"save", "show"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return shown.exitCode == 0 ? nlohmann::json::parse(shown.out) : nlohmann::json();
}

// A session on the practice course that ends its run at frame 119 (saving), then stops.
std::vector<std::string> endedRun(const test::TempDir& dir, int frames = 125) {
    writeFile(dir.path() / "input.txt", "119 click SkipButton\n");
    return {"--headless", "--frames", std::to_string(frames), "--seed", "7", "--scene", "Course_N",
            "--input", (dir.path() / "input.txt").string()};
}

TEST(DataDirectory, ASessionStartedInAnySceneKeepsTheSavedProgress) {
    for (const char* scene : {"Course_N", "Scene_N", "Menu"}) {
        SCOPED_TRACE(scene);
        test::TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        test::writeBytes(data / "tavrune.qsv", test::readBytes(test::goldenSavePath()));
        // The run ends (and saves) at frame 119 wherever it is; in the menu nothing saves.
        std::vector<std::string> args = endedRun(dir);
        args[6] = scene;
        Outcome o = runWith(dir, data, args);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        nlohmann::json j = savedRecord(dir, data);
        EXPECT_GE(j["totalCoins"].get<int>(), 1234);
        EXPECT_EQ(j["bestScore"], 98765);
        EXPECT_EQ(j["bestScorePro"], -1);
        EXPECT_EQ(j["selectedSkinID"], 7);
        EXPECT_EQ(j["unlockedSkin3"], true);
        EXPECT_EQ(j["unlockedSkin7"], true);
        EXPECT_EQ(j["gift9"], true);
        EXPECT_EQ(j["numParties"], 42);
        EXPECT_EQ(j["numTaps"], 0x12345678);
    }
}

TEST(DataDirectory, ASecondCopyOfTheGameFindsTheDirectoryHeldAndStops) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    test::TempDir other;
    const pid_t first = spawn(other, data, {"--headless", "--frames", "100000000"});
    ASSERT_TRUE(waitFor([&] { return readFile(data / "tavrune.lock") == std::to_string(first) + "\n"; }));

    Outcome second = runWith(dir, data, {"--headless", "--frames", "1"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "tavrune: another copy of the game (process " + std::to_string(first) +
                              ") is using the data directory \"" + data.string() +
                              "\"; close it first, or use another --data-dir\n");
    // Reading needs no lock.
    EXPECT_EQ(runWith(dir, data, {"save", "show"}).exitCode, 0);
    EXPECT_EQ(runWith(dir, data, {"scores"}).exitCode, 0);

    // The system lets go of the lock however the holder ends.
    ASSERT_EQ(kill(first, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    Outcome after = runWith(dir, data, {"--headless", "--frames", "1"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_NE(readFile(data / "tavrune.lock"), std::to_string(first) + "\n");  // the new holder's id
}

// Every data directory the game cannot use is one line and exit code 1, never an abort.
TEST(DataDirectory, AnUnusableDataDirectoryIsOneLineAndExitCodeOne) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a loop of links", [](const fs::path& d) { fs::create_symlink("loop", d / "loop"); return d / "loop"; },
         "Too many levels of symbolic links"},
        {"a file", [](const fs::path& d) { writeFile(d / "file", "x"); return d / "file"; }, "Not a directory"},
        {"below a file", [](const fs::path& d) { writeFile(d / "file", "x"); return d / "file" / "data"; },
         "Not a directory"},
        {"a lock file that is a folder",
         [](const fs::path& d) { fs::create_directories(d / "data" / "tavrune.lock"); return d / "data"; },
         "cannot open its lock file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path data = c.make(dir.path());
        Outcome o = runWith(dir, data, {"--headless", "--frames", "1"});
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.err.rfind("tavrune: cannot use data directory \"" + data.string() + "\": ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    }
}

// What sits where the game reads or writes a file can neither make it wait nor redirect it.
TEST(DataDirectory, PipesLinksAndDevicesAtTheGamesFileNamesAreRefusedWithoutWaiting) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> extra;
        int exitCode;
        const char* said;  // a line on stderr, or ""
    };
    auto pipe = [](const fs::path& p) {
        fs::create_directories(p.parent_path());
        ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    };
    const Case cases[] = {
        {"settings.json a pipe", [&](const fs::path& d) { pipe(d / "settings.json"); }, {}, 0, "not a regular file"},
        {"settings.json a link to /dev/zero",
         [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "settings.json"); }, {}, 0, "not a regular file"},
        {"settings.json of 300 MB",
         [](const fs::path& d) { fs::resize_file((writeFile(d / "settings.json", "{}"), d / "settings.json"), 300 << 20); },
         {}, 0, "larger than 64 KiB"},
        // With no reader the open fails at once (with one, the pipe is refused as not a file).
        {"tavrune.log a pipe", [&](const fs::path& d) { pipe(d / "tavrune.log"); }, {"--log"}, 1, "No such device or address"},
        {"tavrune.log a link", [](const fs::path& d) { fs::create_symlink(d / "elsewhere", d / "tavrune.log"); }, {"--log"},
         1, "Too many levels of symbolic links"},
        {"the save's temporary file a pipe", [&](const fs::path& d) { pipe(d / "tavrune.qsv.tmp"); }, {}, 0, ""},
        {"an unfinished recording a pipe", [&](const fs::path& d) { pipe(d / "replays" / "session-1.replay.tmp"); }, {}, 0,
         "session-1.replay.tmp cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        c.make(data);
        std::vector<std::string> args = endedRun(dir);
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Outcome o = runWith(dir, data, args, 30);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(data / "elsewhere"));
        if (c.exitCode == 0) EXPECT_EQ(savedRecord(dir, data)["bestScore"].get<int>() > 0, true);
    }
}

// A link where the session's recording is written (a name only this process could have
// chosen, made before it starts) is not written through.
TEST(DataDirectory, TheRecordingIsNotWrittenThroughALinkAtItsName) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path target = dir.path() / "target";
    writeFile(target, "mine\n");
    const pid_t pid = spawn(dir, data, endedRun(dir), [&] {
        fs::create_directories(data / "replays");
        fs::create_symlink(target, data / "replays" / ("session-" + std::to_string(getpid()) + ".replay.tmp"));
    });
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(dir.path() / "spawned.err");
    EXPECT_EQ(readFile(target), "mine\n");
    EXPECT_EQ(readFile(data / "replays" / "run-000001.replay").rfind("tavrune-replay 1\n", 0), 0u);
}

TEST(DataDirectory, ADamagedSaveBesideALoopOfLinksIsSetAsideUnderTheNextName) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    fs::create_symlink("tavrune.qsv.bad", data / "tavrune.qsv.bad");
    writeFile(data / "tavrune.qsv", "not a save");
    test::writeBytes(data / "tavrune.qsv.backup", test::readBytes(test::goldenSavePath()));
    Outcome o = runWith(dir, data, {"--headless", "--frames", "1"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(readFile(data / "tavrune.qsv.bad.2"), "not a save");
    EXPECT_NE(o.err.find("restored from the backup"), std::string::npos) << o.err;
    EXPECT_EQ(savedRecord(dir, data)["totalCoins"], 1234);
    EXPECT_NE(runWith(dir, data, {"save", "show"}).out.find("\"selectedSkinID\": 7"), std::string::npos);
}

// Saves holding the 32-bit limits (and 0 and -1) in every integer field: runs are counted,
// scored and paid for without wrapping (the sanitizer build stops on a signed overflow).
TEST(DataDirectory, CountersAtTheirLimitsStayThereThroughPlay) {
    for (int value : {INT_MAX, INT_MIN, -1, 0}) {
        SCOPED_TRACE(value);
        test::TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        PlayerData record;
        for (const SaveField& f : kSaveFields)
            if (!f.isBoolean()) record.*f.number = value;
        record.selectedSkinID = 0;
        test::writeBytes(data / "tavrune.qsv", save::encode(record));
        writeFile(dir.path() / "input.txt", "5 click PlayButton\n40 down\n41 up\n200 click SkipButton\n");
        Outcome o = runWith(dir, data, {"--headless", "--frames", "230", "--seed", "3", "--input",
                                        (dir.path() / "input.txt").string(), "--dump-state"});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("runtime error"), std::string::npos) << o.err;
        nlohmann::json j = nlohmann::json::parse(o.out);
        EXPECT_EQ(j["numParties"], value == INT_MAX ? INT_MAX : value + 1);
        // Two presses reach the save: the click on Play and the jump. The click on Skip comes
        // after the run's save, and the menu reloads the save.
        EXPECT_EQ(j["numTaps"], value == INT_MAX ? INT_MAX : value + 2);
        EXPECT_EQ(j["totalCoins"].get<int>() >= value, true);
        EXPECT_EQ(j["bestScore"].get<int>() >= value, true);
    }
}

} // namespace

namespace {

// A save that cannot be read: the session plays, saves nothing, and shows why at the bottom
// of the window over every scene.
TEST(DataDirectory, ASessionThatCannotReadTheSaveShowsThatItSavesNothing) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data / "tavrune.qsv");
    std::vector<std::string> args = endedRun(dir, 130);
    args.push_back("--dump-state");
    Outcome o = runWith(dir, data, args);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    nlohmann::json j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["scene"], "Menu");
    EXPECT_EQ(j["objects"]["UI_SaveNotice"], 1);
    EXPECT_GT(j["bestScore"].get<int>(), 0);
    EXPECT_NE(o.err.find("error: Cannot read the save file \"" + (data / "tavrune.qsv").string() +
                         "\": not a regular file; it is left as it is and this session saves nothing\n"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("warning: Not saving \"" + (data / "tavrune.qsv").string() +
                         "\": the save file cannot be read (not a regular file), and it is kept as it is\n"),
              std::string::npos)
        << o.err;
    EXPECT_TRUE(fs::is_directory(data / "tavrune.qsv"));
    EXPECT_TRUE(fs::is_empty(data / "tavrune.qsv"));
    EXPECT_FALSE(fs::exists(data / "tavrune.qsv.backup"));

    // A session with a good save shows nothing of the kind.
    test::TempDir fine;
    Outcome ok = runWith(fine, fine.path() / "data", {"--headless", "--frames", "2", "--dump-state"});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_FALSE(nlohmann::json::parse(ok.out)["objects"].contains("UI_SaveNotice"));
}

} // namespace
