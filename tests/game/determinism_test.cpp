// Fixed headless sessions against the digests of their end state stored beside the tests.
// Two runs of one build dumping the same state is checked elsewhere; this catches the drift
// that check cannot see: a change that was meant to leave the game alone (a tidy-up, a faster
// path, a new library) but moves a single coin, frame or float of any mode's play.
//
// A change that is meant to alter what the game does changes these digests too, and then the
// stored ones are replaced with the lines the failure prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Program.h"
#include "tests/support/TestEngine.h"

namespace {

const std::string kFixtures = std::string(TAVRUNE_TEST_FIXTURES) + "/determinism";
const std::string kDigestFile = kFixtures + "/dump-state.digests";

// FNV-1a, 64 bits: enough to tell any two dumps apart, and written here in a few lines.
std::string digest(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

struct Session {
    const char* name;
    std::vector<std::string> args;
};

// Every mode's scene under one touch script, the practice course faster, and both bot
// policies from the main menu (runs, deaths, revives, the menus and the shop).
std::vector<Session> sessions() {
    const std::string touches = kFixtures + "/touches.txt";
    std::vector<Session> out;
    for (const char* scene : {"Scene_N", "Scene_G", "Scene_T", "Scene_F", "Scene_S"})
        out.push_back({scene, {"--scene", scene, "--input", touches, "--frames", "600", "--seed", "3"}});
    out.push_back({"Course_N", {"--scene", "Course_N", "--input", touches, "--frames", "600", "--time-scale", "2"}});
    out.push_back({"bot-random", {"--bot", "6", "--frames", "1500"}});
    out.push_back({"bot-lookahead", {"--bot", "4", "--bot-policy", "lookahead", "--frames", "1500"}});
    return out;
}

// "NAME DIGEST" lines; blank lines and # comments are skipped.
std::map<std::string, std::string> storedDigests() {
    std::map<std::string, std::string> out;
    std::istringstream lines(test::readFile(kDigestFile));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, value;
        if (!(words >> name) || name[0] == '#') continue;
        words >> value;
        out[name] = value;
    }
    return out;
}

TEST(Determinism, FixedSessionsEndInTheStoredState) {
    const std::map<std::string, std::string> stored = storedDigests();
    EXPECT_FALSE(stored.empty()) << "no digests in " << kDigestFile;
    std::string now, differ;
    for (const Session& s : sessions()) {
        test::TempDir dir;
        std::vector<std::string> args = {"--headless", "--dump-state"};
        args.insert(args.end(), s.args.begin(), s.args.end());
        const test::Outcome o = test::runTavrune(dir, args);
        ASSERT_EQ(o.exitCode, 0) << s.name << ": " << o.err;
        ASSERT_EQ(o.out.rfind("{", 0), 0u) << s.name << " dumped no state";
        const std::string d = digest(o.out);
        now += std::string(s.name) + " " + d + "\n";
        const auto it = stored.find(s.name);
        const std::string want = it == stored.end() ? "(none stored)" : it->second;
        if (want != d) differ += "\n  " + std::string(s.name) + ": stored " + want + ", now " + d;
    }
    EXPECT_EQ(stored.size(), sessions().size()) << kDigestFile << " names sessions this test does not play";
    EXPECT_EQ(differ, "")
        << "the end state of these sessions changed:" << differ << "\n"
        << "If the change was meant to leave the game as it was, it did not: compare the dumps of the "
           "two builds with scripts/stateset to see where they part. If it was meant to change what "
           "the game does, replace the digest lines of " << kDigestFile << " with:\n" << now;
}

} // namespace
