// The save file on disk: the registry's bridge, the safe write, and what a load does with a
// missing, damaged or unreadable file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/state/SaveFormat.h"
#include "tests/game/state/SaveTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes golden() { return test::readBytes(test::goldenSavePath()); }

TEST(SaveSystem, AFreshInstallsFirstSaveCreatesTheFileAndASecondKeepsItsLength) {
    test::SaveFixture f;
    ASSERT_FALSE(fs::exists(f.save()));
    S_Instance::Save();
    ASSERT_TRUE(fs::exists(f.save()));
    const auto first = fs::file_size(f.save());
    EXPECT_EQ(first, 424 + 6 + std::strlen(save::kLibraryName));

    S_Instance::totalCoins = 2000000000;
    S_Instance::numTaps = -5;
    S_Instance::gift9 = true;
    S_Instance::Save();
    EXPECT_EQ(fs::file_size(f.save()), first);
    EXPECT_FALSE(fs::exists(f.dir.path() / "tavrune.qsv.tmp"));
    EXPECT_TRUE(f.log.lines().empty());
}

TEST(SaveSystem, ASavedRecordLoadsBackExactlyAndLeavesTheRunAlone) {
    test::SaveFixture f;
    S_Instance::selectedSkinID = 7;
    S_Instance::gift3 = true;
    S_Instance::totalCoins = 321;
    S_Instance::numParties = 12;
    S_Instance::Save();

    // Everything persisted changes in memory, and so does the run.
    S_Instance::Reset();
    S_Instance::soundsOff = true;
    S_Instance::unlockedSkin5 = true;
    S_Instance::averageScore = 99;
    S_Instance::promod = true;
    S_Instance::Coins = 17;
    S_Instance::Score = 4242;
    S_Instance::coinPrice = 200;
    S_Instance::adWatched = true;
    S_Instance::PlayerSpeed = 0;
    S_Instance::StockedTimeScale = 1.7f;

    S_Instance::Load();

    EXPECT_EQ(S_Instance::selectedSkinID, 7);
    EXPECT_TRUE(S_Instance::gift3);
    EXPECT_EQ(S_Instance::totalCoins, 321);
    EXPECT_EQ(S_Instance::numParties, 12);
    EXPECT_FALSE(S_Instance::soundsOff);
    EXPECT_FALSE(S_Instance::unlockedSkin5);
    EXPECT_EQ(S_Instance::averageScore, 0);
    for (const SaveField& field : kSaveFields) {
        const bool changed = std::string(field.name) == "selectedSkinID" || std::string(field.name) == "gift3" ||
                             std::string(field.name) == "totalCoins" || std::string(field.name) == "numParties";
        if (changed) continue;
        SCOPED_TRACE(field.name);
        if (field.isBoolean())
            EXPECT_FALSE(*field.registryFlag);
        else
            EXPECT_EQ(*field.registryNumber, 0);
    }
    EXPECT_TRUE(S_Instance::promod);
    EXPECT_EQ(S_Instance::Coins, 17);
    EXPECT_EQ(S_Instance::Score, 4242);
    EXPECT_EQ(S_Instance::coinPrice, 200);
    EXPECT_TRUE(S_Instance::adWatched);
    EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
    EXPECT_EQ(S_Instance::StockedTimeScale, 1.7f);
    EXPECT_TRUE(f.log.lines().empty());
}

TEST(SaveSystem, WithNoFileEachLoadLogsOnceAndGivesNoRecord) {
    test::SaveFixture f;
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    EXPECT_EQ(f.log.count("Error with SaveFile not existing"), 1);
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    EXPECT_EQ(f.log.count("Error with SaveFile not existing"), 2);
    EXPECT_EQ(f.log.lines().size(), 2u);
}

struct DamagedFile {
    const char* name;
    std::function<void(Bytes&)> apply;
    size_t offset;
};

const DamagedFile kDamagedFiles[] = {
    {"an empty file", [](Bytes& b) { b.clear(); }, 0},
    {"truncated in the member names", [](Bytes& b) { b.resize(200); }, 200},
    {"a wrong record type", [](Bytes& b) { b[85] = 4; }, 85},
    {"a wrong member name", [](Bytes& b) { b[106] = 'S'; }, 106},
    {"a Boolean byte of 2", [](Bytes& b) { b[443] = 2; }, 443},
    {"a huge declared string length", [](Bytes& b) { b[22] = 0xff; b[23] = 0xff; b[24] = 0xff; b[25] = 0x7f; }, 22},
    {"trailing bytes", [](Bytes& b) { b.insert(b.end(), {'x', 'y'}); }, 492},
};

TEST(SaveSystem, ADamagedFileIsReportedOnceKeptAsideAndTheNextSaveIsGood) {
    for (const DamagedFile& c : kDamagedFiles) {
        SCOPED_TRACE(c.name);
        test::SaveFixture f;
        Bytes damaged = golden();
        c.apply(damaged);
        test::writeBytes(f.save(), damaged);
        S_Instance::totalCoins = 55;
        S_Instance::gift1 = true;

        S_Instance::Load();

        EXPECT_EQ(S_Instance::totalCoins, 55);
        EXPECT_TRUE(S_Instance::gift1);
        EXPECT_FALSE(S_Instance::gift3);
        ASSERT_EQ(f.log.lines().size(), 1u);
        const std::string& line = f.log.lines()[0].text;
        EXPECT_NE(line.find(f.save().string()), std::string::npos) << line;
        EXPECT_NE(line.find("at byte " + std::to_string(c.offset) + " "), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(f.save()));
        EXPECT_EQ(test::readBytes(f.dir.path() / "tavrune.qsv.bad"), damaged);

        S_Instance::Save();
        std::optional<PlayerData> again = SaveSystem::LoadPlayer();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->totalCoins, 55);
        EXPECT_TRUE(again->gift1);
        EXPECT_EQ(f.log.lines().size(), 1u);
    }
}

TEST(SaveSystem, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
    test::SaveFixture f;
    test::writeBytes(f.save(), {1, 2, 3});
    S_Instance::Load();
    test::writeBytes(f.save(), {4, 5});
    S_Instance::Load();
    EXPECT_EQ(test::readBytes(f.dir.path() / "tavrune.qsv.bad"), (Bytes{1, 2, 3}));
    EXPECT_EQ(test::readBytes(f.dir.path() / "tavrune.qsv.bad.2"), (Bytes{4, 5}));
    EXPECT_EQ(f.log.lines().size(), 2u);
}

TEST(SaveSystem, AFileThatCannotBeReadIsLeftWhereItIs) {
    test::SaveFixture f;
    fs::create_directory(f.save());
    S_Instance::totalCoins = 9;
    S_Instance::Load();
    EXPECT_EQ(S_Instance::totalCoins, 9);
    ASSERT_EQ(f.log.lines().size(), 1u);
    EXPECT_EQ(f.log.lines()[0].text, "Cannot read the save file \"" + f.save().string() + "\": not a regular file");
    EXPECT_TRUE(fs::is_directory(f.save()));
    EXPECT_FALSE(fs::exists(f.dir.path() / "tavrune.qsv.bad"));
}

// The previous save, then a save that dies in the middle of writing its record: the file
// size limit kills the child process with SIGXFSZ after 100 bytes of the temporary file.
TEST(SaveSystem, ASaveInterruptedBeforeTheRenameLeavesThePreviousFileIntact) {
    test::SaveFixture f;
    test::setGoldenRecord();
    S_Instance::Save();
    const Bytes before = test::readBytes(f.save());
    ASSERT_EQ(before, golden());

    S_Instance::totalCoins = 1;
    S_Instance::gift9 = false;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_DFL);
        S_Instance::Save();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(fs::file_size(f.dir.path() / "tavrune.qsv.tmp"), 100u);

    EXPECT_EQ(test::readBytes(f.save()), before);
    std::optional<PlayerData> kept = SaveSystem::LoadPlayer();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->totalCoins, 1234);
    EXPECT_TRUE(kept->gift9);

    // The half-written leftover is no obstacle to the next save.
    S_Instance::Save();
    std::optional<PlayerData> next = SaveSystem::LoadPlayer();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->totalCoins, 1);
    EXPECT_FALSE(fs::exists(f.dir.path() / "tavrune.qsv.tmp"));
    EXPECT_TRUE(f.log.lines().empty());
}

TEST(SaveSystem, APipeWhereTheSaveBelongsIsRefusedWithoutWaiting) {
    test::SaveFixture f;
    ASSERT_EQ(mkfifo(f.save().c_str(), 0600), 0);
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    ASSERT_EQ(f.log.lines().size(), 1u);
    EXPECT_EQ(f.log.lines()[0].text, "Cannot read the save file \"" + f.save().string() + "\": not a regular file");
}

TEST(SaveSystem, UnboundItNeitherSavesNorLoads) {
    test::SaveFixture f;
    SaveSystem::Bind("", &f.log);
    S_Instance::Save();
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    ASSERT_EQ(f.log.lines().size(), 2u);
    EXPECT_EQ(f.log.lines()[0].text, "Cannot save: no data directory is bound");
    EXPECT_FALSE(std::filesystem::exists("/tavrune.qsv"));
}

TEST(SaveSystem, ASaveThatCannotBeWrittenIsLoggedAndChangesNothing) {
    test::SaveFixture f;
    test::setGoldenRecord();
    S_Instance::Save();
    // A directory where the temporary file belongs: the write fails before anything moves.
    fs::create_directory(f.dir.path() / "tavrune.qsv.tmp");
    S_Instance::totalCoins = 1;
    S_Instance::Save();
    EXPECT_EQ(test::readBytes(f.save()), golden());
    ASSERT_EQ(f.log.lines().size(), 1u);
    EXPECT_EQ(f.log.lines()[0].level, eng::Log::Level::Error);
    EXPECT_NE(f.log.lines()[0].text.find("the previous save is unchanged"), std::string::npos);
}

} // namespace
