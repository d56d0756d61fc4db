// `tavrune save show`: the save as JSON, a plain "none yet", or where it is damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "game/cli/SaveCommand.h"
#include "tests/game/state/SaveTestSupport.h"
#include "tests/support/Program.h"

namespace {

// What one run of the command gave. An empty code means the arguments were not a save command at
// all, which differs from a code of 0, 1 or 2.
struct Shown {
    std::optional<int> code;
    std::string out, err;
};

// Runs the command inside the test process. The data directory of last resort is passed as a
// callback, and its default is a path that should not exist, so a test that forgets to name a
// directory finds no real save.
Shown show(const std::vector<std::string>& args, const std::string& fallback = "/nonexistent") {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Shown s;
    s.code = runSaveCommand(args, [&] { return fallback; });
    // Text still held in the stdio buffers belongs to the captured output, so it is pushed out
    // before the capture is read back.
    std::fflush(stdout);
    std::fflush(stderr);
    s.out = testing::internal::GetCapturedStdout();
    s.err = testing::internal::GetCapturedStderr();
    return s;
}

TEST(SaveCommand, ShowsTheTwentySevenFieldsInOrder) {
    test::TempDir dir;
    std::filesystem::copy_file(test::goldenSavePath(), dir.path() / "tavrune.qsv");
    Shown s = show({"save", "show", "--data-dir", dir.path().string()});
    ASSERT_EQ(s.code, 0) << s.err;
    // The ordered type keeps the keys as they were printed. The plain json type sorts them by
    // name, which would hide a wrong order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(s.out);
    // This has to stop the test on a mismatch, because the loop below indexes kSaveFields once per
    // key.
    ASSERT_EQ(j.size(), 27u);
    size_t i = 0;
    for (auto& [key, value] : j.items()) EXPECT_EQ(key, kSaveFields[i++].name);
    EXPECT_EQ(j["soundsOff"], true);
    EXPECT_EQ(j["selectedSkinID"], 7);
    // A negative number and the largest 32-bit value show that the integers are printed as signed
    // and in full.
    EXPECT_EQ(j["bestScorePro"], -1);
    EXPECT_EQ(j["averageScore"], 2147483647);
    EXPECT_EQ(j["gift9"], true);
    EXPECT_EQ(j["gift8"], false);
    // The note about the source goes to stderr, so stdout holds nothing but JSON and can be piped
    // into a parser.
    EXPECT_EQ(s.err, "tavrune save: read \"" + (dir.path() / "tavrune.qsv").string() + "\"\n");
}

// Having no save yet is a normal answer and not an error: the code is 0 and the sentence goes to
// stdout.
TEST(SaveCommand, SaysPlainlyThatThereIsNoSave) {
    test::TempDir dir;
    Shown s = show({"save", "show", "--data-dir", dir.path().string()});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out, "There is no save file at \"" + (dir.path() / "tavrune.qsv").string() +
                         "\" yet: the game has not saved there.\n");
}

TEST(SaveCommand, SaysWhereASaveIsDamagedAndLeavesIt) {
    test::TempDir dir;
    std::vector<uint8_t> bytes = test::readBytes(test::goldenSavePath());
    // Byte 443 is the first member value, soundsOff, where 0 and 1 are the valid bytes.
    bytes[443] = 2;
    test::writeBytes(dir.path() / "tavrune.qsv", bytes);
    Shown s = show({"save", "show", "--data-dir", dir.path().string()});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.out.empty());
    EXPECT_EQ(s.err, "tavrune save: \"" + (dir.path() / "tavrune.qsv").string() +
                         "\" is damaged at byte 443: a Boolean of 0 or 1 for soundsOff\n");
    EXPECT_EQ(test::readBytes(dir.path() / "tavrune.qsv"), bytes);

    // With a good backup beside it, that is what is shown, and said to be.
    std::filesystem::copy_file(test::goldenSavePath(), dir.path() / "tavrune.qsv.backup");
    // The code stays 1 although a record is printed, so a script can still tell that the main file
    // is damaged. The first message is repeated unchanged, with the line about the backup after
    // it.
    Shown withBackup = show({"save", "show", "--data-dir", dir.path().string()});
    EXPECT_EQ(withBackup.code, 1);
    EXPECT_EQ(nlohmann::json::parse(withBackup.out)["selectedSkinID"], 7);
    EXPECT_EQ(withBackup.err, s.err + "tavrune save: read the backup \"" + (dir.path() / "tavrune.qsv.backup").string() +
                                  "\" instead, which the game restores when it next starts\n");
    // The command only reads. Unlike a load by the game, it does not set the damaged file aside or
    // restore the backup over it.
    EXPECT_EQ(test::readBytes(dir.path() / "tavrune.qsv"), bytes);
}

// The environment variable wins over the fallback. The fallback folder is empty, so a reply
// starting with a brace can only have come from the other one; once the variable is unset, the
// message names the fallback.
TEST(SaveCommand, FindsTheDataDirectoryLikeTheGame) {
    test::TempDir fromEnv, fallback;
    std::filesystem::copy_file(test::goldenSavePath(), fromEnv.path() / "tavrune.qsv");
    setenv("TAVRUNE_DATA_DIR", fromEnv.path().c_str(), 1);
    Shown s = show({"save", "show"}, fallback.path().string());
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out.front(), '{');
    // The variable belongs to the whole process, so it is removed for later tests as well as for
    // the second half of this one.
    unsetenv("TAVRUNE_DATA_DIR");
    s = show({"save", "show"}, fallback.path().string());
    EXPECT_EQ(s.code, 0);
    EXPECT_NE(s.out.find(fallback.path().string()), std::string::npos);
}

// Two kinds of rejection are kept apart. Arguments whose first word is not exactly "save" give no
// code, which leaves them to the caller; a malformed save command gives 2 and the usage text.
TEST(SaveCommand, OtherArgumentsAreNotASaveCommandOrAreRefused) {
    EXPECT_FALSE(show({}).code);
    EXPECT_FALSE(show({"--headless", "--frames", "3"}).code);
    EXPECT_FALSE(show({"saves"}).code);
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"save"}, {"save", "delete"}, {"save", "show", "--data-dir"}, {"save", "show", "x"}}) {
        Shown s = show(bad);
        EXPECT_EQ(s.code, 2);
        EXPECT_NE(s.err.find("usage: tavrune save show"), std::string::npos);
    }
}

} // namespace

namespace {

// Runs the real program in its own process, so it also covers the dispatch in front of the
// command. The arguments name no directory; the save is placed in the data folder under dir for
// the program to find.
TEST(SaveCommand, TheProgramAnswersItBeforeStartingAGame) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    std::filesystem::copy_file(test::goldenSavePath(), dir.path() / "data/tavrune.qsv");
    test::Outcome o = test::runTavrune(dir, {"save", "show"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // JSON has no hexadecimal, so the program prints this as 305419896.
    EXPECT_EQ(nlohmann::json::parse(o.out)["numTaps"], 0x12345678);
}

} // namespace
