// The tavrune program itself, run as a user or a bot would: headless runs with scripted input,
// the state dump, bad options and the help text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Program.h"
#include "tests/support/TestEngine.h"

namespace {

using test::Outcome;
using test::readFile;
using test::runTavrune;
using test::writeFile;

// A headless run of `frames` frames with this input script, seed 7, dumping its state, on the
// fixed practice course (Scene_N's rooms come in a random order).
Outcome scriptedRun(const std::string& script, int frames) {
    test::TempDir dir;
    writeFile(dir.path() / "input.txt", script);
    return runTavrune(dir, {"--headless", "--frames", std::to_string(frames), "--seed", "7", "--scene", "Course_N",
                            "--input", (dir.path() / "input.txt").string(), "--dump-state"});
}

// Jumps just before the gap and glides over the pit, on to the spikes.
const char* const kGlideScript = "# glide over the pit\n80 down\n110 up\n";

TEST(Cli, AHeadlessScriptedRunDumpsTheSameStateEveryTime) {
    Outcome first = scriptedRun(kGlideScript, 150);
    Outcome second = scriptedRun(kGlideScript, 150);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);

    nlohmann::json dump = nlohmann::json::parse(first.out);
    EXPECT_EQ(dump["scene"], "Course_N");
    EXPECT_EQ(dump["frames"], 150);
    EXPECT_GT(dump["character"]["position"][0].get<double>(), 36.0);  // past the pit

    Outcome tap = scriptedRun("10 down\n12 up\n", 150);
    ASSERT_EQ(tap.exitCode, 0) << tap.err;
    EXPECT_NE(tap.out, first.out);
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;  // "@INPUT" is the input file, "@MISSING" a file that is not there
    const char* input;              // the input file's text, when there is one
    const char* mentions;           // the error line names this
};

const BadCase kBadCases[] = {
    {"an unknown option", {"--fly"}, nullptr, "--fly"},
    {"frames not a number", {"--headless", "--frames", "abc"}, nullptr, "abc"},
    {"frames without a value", {"--headless", "--frames"}, nullptr, "--frames"},
    {"a frame time of 0", {"--headless", "--frames", "5", "--dt", "0"}, nullptr, "--dt"},
    {"a frame time of 2", {"--headless", "--frames", "5", "--dt", "2"}, nullptr, "--dt"},
    {"a frame time above the 0.1 s cap", {"--headless", "--frames", "5", "--dt", "0.5"}, nullptr, "at most 0.1"},
    {"a time scale of 0", {"--headless", "--frames", "5", "--time-scale", "0"}, nullptr, "--time-scale"},
    {"a time scale that is not a number", {"--headless", "--frames", "5", "--time-scale", "nan"}, nullptr, "--time-scale"},
    {"an input that is a directory", {"--headless", "--frames", "5", "--input", "/tmp"}, nullptr, "not a regular file"},
    {"an endless input", {"--headless", "--frames", "5", "--input", "/dev/zero"}, nullptr, "not a regular file"},
    {"headless without frames", {"--headless"}, nullptr, "--frames"},
    {"input in a window", {"--input", "@INPUT"}, "3 down\n", "--input"},
    {"a missing input file", {"--headless", "--frames", "5", "--input", "@MISSING"}, nullptr, "missing.txt"},
    {"a bad line in the input", {"--headless", "--frames", "5", "--input", "@INPUT"}, "3 down\n4 jump\n", ":2: "},
    {"binary in the input", {"--headless", "--frames", "5", "--input", "@INPUT"}, "\xef\xbb\xbf" "3 down\n", "\\xef\\xbb\\xbf3"},
};

TEST(Cli, BadOptionsExitWithTwoAndOneLineOnStderr) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto input = dir.path() / "input.txt";
        if (c.input) writeFile(input, c.input);
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "@INPUT" ? input.string() : a == "@MISSING" ? (dir.path() / "missing.txt").string() : a);

        Outcome o = runTavrune(dir, args);

        EXPECT_EQ(o.exitCode, 2);
        ASSERT_FALSE(o.err.empty());
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

// Messages quote a short, escaped excerpt of what they refuse, never the input whole.
TEST(Cli, MessagesQuoteOnlyAShortExcerptOfBadInput) {
    struct Case {
        const char* name;
        std::string input;
        std::string option;
    } cases[] = {
        // As long as one argument may be (the kernel's limit is 128 KiB).
        {"a 100 kB option value", "", std::string(100000, 'x')},
        {"a line far beyond any script", std::string(300, '1') + " down\n", ""},
        {"a file far beyond any script", std::string(5 << 20, '#'), ""},
        {"a NUL byte in a word", std::string("3 do\0wn\n", 8), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        writeFile(dir.path() / "input.txt", c.input);
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        if (!c.option.empty()) args.insert(args.end(), {"--dt", c.option});
        else args.insert(args.end(), {"--input", (dir.path() / "input.txt").string()});
        Outcome o = runTavrune(dir, args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_LT(o.err.size(), 300u) << o.err.substr(0, 300);
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1);
        EXPECT_EQ(o.err.find('\0'), std::string::npos);
    }
}

// A new process starts from the registry's initial values, whatever tests reset.
TEST(Cli, ANewProcessStartsWithTheRegistrysInitialValues) {
    test::TempDir dir;
    Outcome o = runTavrune(dir, {"--headless", "--frames", "0", "--dump-state"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    nlohmann::json j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["PlayerSpeed"], 10.0);
    EXPECT_EQ(j["StockedTimeScale"], 1.0);
    EXPECT_EQ(j["coinPrice"], 50);
    for (const char* zero : {"Coins", "Score", "totalCoins", "bestScore", "bestScorePro", "selectedSkinID",
                             "numParties", "averageScore", "numTaps"})
        EXPECT_EQ(j[zero], 0) << zero;
    for (const char* off : {"adWatched", "promod", "soundsOff", "musicOff", "unlockedSkin1", "unlockedSkin9", "gift1",
                            "gift9"})
        EXPECT_EQ(j[off], false) << off;
}

TEST(Cli, ATouchActsInTheFrameItIsSampledIn) {
    // Frames are counted from 0; after 11 frames the last one is frame 10.
    Outcome still = scriptedRun("", 11);
    Outcome pressed = scriptedRun("10 down\n", 11);
    Outcome tapped = scriptedRun("10 down\n10 up\n", 11);
    for (const Outcome* o : {&still, &pressed, &tapped}) ASSERT_EQ(o->exitCode, 0) << o->err;
    double y = nlohmann::json::parse(still.out)["character"]["position"][1];
    double yPressed = nlohmann::json::parse(pressed.out)["character"]["position"][1];
    double yTapped = nlohmann::json::parse(tapped.out)["character"]["position"][1];
    EXPECT_GT(yPressed, y + 0.2);
    // A down and an up on the same frame are a one-frame tap, which jumps just the same.
    EXPECT_EQ(yTapped, yPressed);
}

TEST(Cli, TheTimeScaleOptionAndTheObjectCountsInTheDump) {
    test::TempDir dir;
    Outcome o = runTavrune(dir, {"--headless", "--frames", "200", "--dt", "0.1", "--time-scale", "3", "--scene",
                                 "Course_N", "--dump-state"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    nlohmann::json j = nlohmann::json::parse(o.out);
    // The run started at 3 and died in the pit: one revive screen, the world frozen there.
    EXPECT_EQ(j["PlayerSpeed"], 0.0);
    EXPECT_GE(j["StockedTimeScale"].get<double>(), 3.0);
    EXPECT_EQ(j["objects"]["UI_Revive"], 1);
    EXPECT_EQ(j["objects"]["P_Player"], 1);
    EXPECT_LT(j["character"]["position"][0].get<double>(), 34.5);

    Outcome slow =
        runTavrune(dir, {"--headless", "--frames", "1", "--scene", "Scene_N", "--time-scale", "0.5", "--dump-state"});
    ASSERT_EQ(slow.exitCode, 0) << slow.err;
    double scale = nlohmann::json::parse(slow.out)["timeScale"].get<double>();
    EXPECT_GE(scale, 1.0) << "raised to at least 1";
    EXPECT_LT(scale, 1.001);
}

TEST(Cli, HelpExitsZeroAndNamesEveryOption) {
    test::TempDir dir;
    Outcome o = runTavrune(dir, {"--help"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.err, "");
    for (const char* option : {"--headless", "--frames", "--dt", "--time-scale", "--scene", "--seed", "--data-dir", "--input",
                               "--dump-state", "--replay", "--bot", "--log", "--verbose", "--help"})
        EXPECT_NE(o.out.find(option), std::string::npos) << option;
}

// With no touch the character falls into the pit at about frame 96; the last frame (119)
// clicks the run-over screen's button, whose new run is loaded at the end of that frame.
TEST(Cli, AScriptedClickReachesTheSkipButton) {
    Outcome dead = scriptedRun("", 120);
    ASSERT_EQ(dead.exitCode, 0) << dead.err;
    nlohmann::json before = nlohmann::json::parse(dead.out);
    EXPECT_EQ(before["PlayerSpeed"], 0.0);
    EXPECT_GT(before["Score"].get<int>(), 0);
    EXPECT_EQ(before["numParties"], 0);

    Outcome skipped = scriptedRun("119 click SkipButton\n", 120);
    ASSERT_EQ(skipped.exitCode, 0) << skipped.err;
    nlohmann::json after = nlohmann::json::parse(skipped.out);
    EXPECT_EQ(after["Score"], before["Score"]);
    EXPECT_EQ(after["bestScore"], before["Score"]);
    EXPECT_EQ(after["averageScore"], before["Score"]);
    EXPECT_EQ(after["timeScale"], 1.0);
    EXPECT_EQ(after["scene"], "Menu");
}

} // namespace
