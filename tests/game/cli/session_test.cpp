// A session whose frames a host calls one at a time (as a web page does) plays the same game
// as the program's own loop: it takes the same number of steps and ends in the same state,
// byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/cli/CommandLine.h"
#include "game/cli/Session.h"
#include "game/state/S_Instance.h"
#include "game/state/StateDump.h"
#include "game/teach/S_ModeBanner.h"
#include "game/teach/S_TouchHints.h"
#include "game/ui/menu/S_BestCelebration.h"
#include "tests/support/Program.h"

namespace {

struct SteppedCase {
    const char* name;
    std::vector<std::string> args;  // "@INPUT" is the case's input file
    const char* input;
    uint64_t frames;
    bool saves;  // the session ends a run, which writes the save
};

const SteppedCase kSteppedCases[] = {
    {"a scripted glide on the practice course",
     {"--headless", "--frames", "150", "--seed", "7", "--scene", "Course_N", "--input", "@INPUT"},
     "80 down\n110 up\n",
     150,
     false},
    {"a scripted run that dies and is ended from the revive screen",
     {"--headless", "--frames", "120", "--seed", "7", "--scene", "Course_N", "--input", "@INPUT"},
     "119 click SkipButton\n",
     120,
     true},
    {"a random bot from the menu on, through runs, deaths and screens",
     {"--headless", "--frames", "1500", "--bot", "11"},
     nullptr,
     1500,
     true},
    {"a look-ahead bot in gravity mode at time scale 2",
     {"--headless", "--frames", "600", "--bot", "4", "--bot-policy", "lookahead", "--scene", "Scene_G", "--time-scale",
      "2"},
     nullptr,
     600,
     false},
    {"a scripted session that ends before its first frame", {"--headless", "--frames", "0", "--scene", "Scene_S"}, nullptr, 0, false},
};

// The registry and the lessons as a new process has them, for a session in this one.
void freshProcessState() {
    S_Instance::Reset();
    S_BestCelebration::ForgetBests();
    S_TouchHints::ForgetLessons();
    S_ModeBanner::ForgetModes();
}

TEST(Session, SteppedByItsHostItEndsInTheProgramsDumpState) {
    for (const SteppedCase& c : kSteppedCases) {
        SCOPED_TRACE(c.name);
        test::TempDir program, hosted;
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(a == "@INPUT" ? (hosted.path() / "input.txt").string() : a);
        if (c.input) test::writeFile(hosted.path() / "input.txt", c.input);

        std::vector<std::string> dumped = args;
        dumped.push_back("--dump-state");
        const test::Outcome ran = test::runTavrune(program, dumped);
        ASSERT_EQ(ran.exitCode, 0) << ran.err;

        args.insert(args.end(), {"--data-dir", (hosted.path() / "data").string()});
        Options options;
        std::string error;
        ASSERT_EQ(parseCommandLine(args, options, error), ParseResult::Run) << error;
        freshProcessState();
        const std::filesystem::path save = hosted.path() / "data" / "tavrune.qsv";
        {
            Session session(options);
            ASSERT_EQ(session.start(), std::nullopt);
            uint64_t steps = 0;
            while (session.step()) {
                ++steps;
                ASSERT_EQ(session.engine().framesDone(), steps);
            }
            EXPECT_EQ(steps, c.frames);
            // Over is over: a host that calls again gets no more frames.
            EXPECT_FALSE(session.step());
            EXPECT_EQ(session.engine().framesDone(), c.frames);
            EXPECT_EQ(session.finish(), 0);
            EXPECT_EQ(dumpState(session.engine()) + "\n", ran.out);
        }
        // The session saved where the program does, the same bytes, and let the save go with it.
        EXPECT_EQ(std::filesystem::exists(save), c.saves);
        EXPECT_EQ(test::readFile(save), test::readFile(program.path() / "data" / "tavrune.qsv"));
        std::filesystem::remove(save);
        S_Instance::Save();
        EXPECT_FALSE(std::filesystem::exists(save));
    }
}

} // namespace
