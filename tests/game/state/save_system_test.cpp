// The save file on disk: the registry's bridge, the safe write, and what a load does with a
// missing, damaged or unreadable file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <span>
#include <functional>
#include <string>

#include "game/state/SaveFormat.h"
#include "tests/game/state/SaveTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Reads the file again at each call, so a test can spoil its copy freely.
Bytes golden() { return test::readBytes(test::goldenSavePath()); }

// The first save must work with no file there, and it must be silent, as must the second.
TEST(SaveSystem, AFreshInstallsFirstSaveCreatesTheFileAndASecondKeepsItsLength) {
    test::SaveFixture f;
    ASSERT_FALSE(fs::exists(f.save()));
    S_Instance::Save();
    ASSERT_TRUE(fs::exists(f.save()));
    const auto first = fs::file_size(f.save());
    EXPECT_EQ(first, 424 + 6 + std::strlen(save::kLibraryName));

    // Numbers take four bytes and Booleans one whatever they hold, so large, negative and changed
    // values leave the file's length alone.
    S_Instance::totalCoins = 2000000000;
    S_Instance::numTaps = -5;
    S_Instance::gift9 = true;
    S_Instance::Save();
    EXPECT_EQ(fs::file_size(f.save()), first);
    // The record is written under this temporary name and then renamed over the save; a leftover
    // would mean that the rename did not happen.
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
    // These three were saved as false or 0. Load has to write such values back too, and not just
    // those that differ from the defaults.
    S_Instance::soundsOff = true;
    S_Instance::unlockedSkin5 = true;
    S_Instance::averageScore = 99;
    // From here on the fields belong to the current run. They are not in the save file, and a load
    // that touched them would disturb a run in progress.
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
        // Four fields were given values before the save and are checked above by name. The other
        // 23 must have come back as false or 0, read through the registry pointers in kSaveFields.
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

// A missing file yields no record and is logged again at every load, unlike the refused saves
// further down, whose repeats are gathered into a count.
TEST(SaveSystem, WithNoFileEachLoadLogsOnceAndGivesNoRecord) {
    test::SaveFixture f;
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    EXPECT_EQ(f.log.count("Error with SaveFile not existing"), 1);
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    EXPECT_EQ(f.log.count("Error with SaveFile not existing"), 2);
    EXPECT_EQ(f.log.lines().size(), 2u);
}

// A spoiled golden file and the byte the log has to name for it.
struct DamagedFile {
    const char* name;
    std::function<void(Bytes&)> apply;
    size_t offset;
};

// The offsets are those of the golden file: 85 starts the class record, 106 is the first letter of
// "soundsOff", 443 is the first value and 492 is one past the end. The huge length overwrites the
// length byte and the first three letters of the name with an encoding of 268435455, and is
// refused at its start.
const DamagedFile kDamagedFiles[] = {
    {"an empty file", [](Bytes& b) { b.clear(); }, 0},
    {"truncated in the member names", [](Bytes& b) { b.resize(200); }, 200},
    {"a wrong record type", [](Bytes& b) { b[85] = 4; }, 85},
    {"a wrong member name", [](Bytes& b) { b[106] = 'S'; }, 106},
    {"a Boolean byte of 2", [](Bytes& b) { b[443] = 2; }, 443},
    {"a huge declared string length", [](Bytes& b) { b[22] = 0xff; b[23] = 0xff; b[24] = 0xff; b[25] = 0x7f; }, 22},
    {"trailing bytes", [](Bytes& b) { b.insert(b.end(), {'x', 'y'}); }, 492},
};

// With no backup present, a damaged file is moved away before anything else happens. The registry
// keeps its values, and the free name lets the next save write a complete file.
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
        // The golden file has gift3 set, so false here shows that nothing from a partly readable
        // file reached the registry.
        EXPECT_FALSE(S_Instance::gift3);
        ASSERT_EQ(f.log.lines().size(), 1u);
        const std::string& line = f.log.lines()[0].text;
        EXPECT_NE(line.find(f.save().string()), std::string::npos) << line;
        // The space after the number is part of the search. Without it, an expected 20 would also
        // match a reported 200.
        EXPECT_NE(line.find("at byte " + std::to_string(c.offset) + " "), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(f.save()));
        // The bytes set aside are exactly those found, so nothing of the player's file is lost.
        EXPECT_EQ(test::readBytes(f.dir.path() / "tavrune.qsv.bad"), damaged);

        S_Instance::Save();
        std::optional<PlayerData> again = SaveSystem::LoadPlayer();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->totalCoins, 55);
        EXPECT_TRUE(again->gift1);
        EXPECT_EQ(f.log.lines().size(), 1u);
    }
}

// The first damaged file takes ".bad" and the next takes the first free number, starting at 2.
// Each keeps its own bytes and has its own log line.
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

// A save that is there but cannot be read at all is the player's progress all the same: this
// process never writes over it, says so once, and keeps saying nothing more however often it
// is asked to save (the repeats are counted).
struct UnreadableSave {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

// The folder and the pipe are turned down by their type; opening a pipe for reading would
// otherwise wait for a writer. The link names itself as its target, so resolving it fails with the
// system's own message.
const UnreadableSave kUnreadableSaves[] = {
    {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    {"a loop of links", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, "Too many levels of symbolic links"},
    {"a file without read permission",
     [](const fs::path& p) {
         // The file is a good save, written before its permissions are taken away. What stands in
         // the way is access and not content, so it must not be treated as damaged.
         test::writeBytes(p, golden());
         fs::permissions(p, fs::perms::none);
     },
     "Permission denied"},
};

TEST(SaveSystem, AnUnreadableSaveIsNeverReplacedAndEachSaveIsRefused) {
    for (const UnreadableSave& c : kUnreadableSaves) {
        SCOPED_TRACE(c.name);
        // Root reads whatever the permissions say.
        if (std::string(c.reason) == "Permission denied" && geteuid() == 0) continue;
        test::SaveFixture f;
        c.make(f.save());
        // Looks at the entry itself and does not follow it, so the looping link is compared as a
        // link and not as an error.
        const fs::file_status before = fs::symlink_status(f.save());
        S_Instance::totalCoins = 9;
        S_Instance::Load();
        EXPECT_EQ(S_Instance::totalCoins, 9);
        ASSERT_EQ(f.log.lines().size(), 1u);
        EXPECT_EQ(f.log.lines()[0].text, "Cannot read the save file \"" + f.save().string() + "\": " + c.reason +
                                             "; it is left as it is and this session saves nothing");
        // The failed load leaves this reason behind, and later saves consult it. An empty string
        // means that saving is allowed.
        EXPECT_EQ(SaveSystem::refusal(), std::string("the save file cannot be read (") + c.reason + ")");

        // Three attempts give one line in the log. The other two are held back until
        // summariseRepeats writes them as "repeated 2 more times".
        S_Instance::Save();
        S_Instance::Save();
        S_Instance::Save();
        const std::string refused = "Not saving \"" + f.save().string() + "\": " + SaveSystem::refusal() +
                                    ", and it is kept as it is";
        EXPECT_EQ(f.log.count(refused), 1);
        f.log.summariseRepeats();
        EXPECT_EQ(f.log.count(refused + " (repeated 2 more times)"), 1);
        EXPECT_EQ(fs::symlink_status(f.save()).type(), before.type());
        // A file that cannot be read is neither renamed nor used as a backup, in contrast to a
        // damaged one, which is set aside.
        EXPECT_FALSE(fs::exists(f.dir.path() / "tavrune.qsv.bad"));
        EXPECT_FALSE(fs::exists(f.dir.path() / "tavrune.qsv.backup"));
        ::chmod(f.save().c_str(), 0700);  // so the folder can be removed
    }
}

// The backup is made by a load and not by a save, so it holds bytes that have been read back
// successfully at least once.
TEST(SaveSystem, ASaveThatLoadsIsKeptAsTheBackupRewrittenOnlyWhenItChanges) {
    test::SaveFixture f;
    const fs::path backup = f.dir.path() / "tavrune.qsv.backup";
    test::writeBytes(f.save(), golden());
    S_Instance::Load();
    EXPECT_EQ(test::readBytes(backup), golden());
    struct stat first {};
    ASSERT_EQ(::stat(backup.c_str(), &first), 0);

    S_Instance::Load();  // the same bytes: the backup is left as it is
    struct stat second {};
    ASSERT_EQ(::stat(backup.c_str(), &second), 0);
    // A rewritten backup would arrive by renaming a temporary file and so have another inode. The
    // same number shows that the file was left alone.
    EXPECT_EQ(second.st_ino, first.st_ino);

    S_Instance::totalCoins = 4321;
    S_Instance::Save();
    EXPECT_EQ(test::readBytes(backup), golden()) << "a save alone does not move the backup";
    // The new save has now been read back without fault, so it takes the golden file's place as
    // the backup.
    S_Instance::Load();
    EXPECT_EQ(test::readBytes(backup), test::readBytes(f.save()));
    EXPECT_NE(test::readBytes(backup), golden());
    EXPECT_FALSE(fs::exists(f.dir.path() / "tavrune.qsv.backup.tmp"));
    EXPECT_TRUE(f.log.lines().empty());
}

TEST(SaveSystem, ADamagedSaveIsSetAsideAndRestoredFromTheBackupInOneLine) {
    for (const DamagedFile& c : kDamagedFiles) {
        SCOPED_TRACE(c.name);
        test::SaveFixture f;
        const fs::path backup = f.dir.path() / "tavrune.qsv.backup";
        test::writeBytes(backup, golden());
        // Occupies the first side name, which forces the damaged file to ".bad.2" and shows that
        // the earlier one is kept.
        test::writeBytes(f.save().string() + ".bad", {9, 9});  // an earlier one, which stays
        Bytes damaged = golden();
        c.apply(damaged);
        test::writeBytes(f.save(), damaged);

        // Both steps happen in this one call: the damaged file is moved aside, then the backup's
        // bytes are put in the save's place and loaded, which gives the golden values 1234, 7 and
        // 42.
        SaveSystem::LoadAtStart();

        EXPECT_EQ(S_Instance::totalCoins, 1234);
        EXPECT_EQ(S_Instance::selectedSkinID, 7);
        EXPECT_EQ(S_Instance::numParties, 42);
        EXPECT_EQ(test::readBytes(f.save()), golden());
        EXPECT_EQ(test::readBytes(f.save().string() + ".bad"), (Bytes{9, 9}));
        EXPECT_EQ(test::readBytes(f.save().string() + ".bad.2"), damaged);
        ASSERT_EQ(f.log.lines().size(), 1u);
        // The reason is taken from decode itself, so this line follows the reader's wording, while
        // the rest of the sentence is fixed here.
        EXPECT_EQ(f.log.lines()[0].text, "The save file \"" + f.save().string() + "\" is damaged at byte " +
                                             std::to_string(c.offset) + " (" +
                                             save::decode(std::span<const uint8_t>(damaged)).reason + "); kept as \"" +
                                             f.save().string() + ".bad.2\", and the save is restored from the backup \"" +
                                             backup.string() + "\"");
        // The restored file is good again, so the session may go on saving.
        EXPECT_TRUE(SaveSystem::refusal().empty());
    }
}

// A missing backup and a damaged one must end the same way: the save is set aside, the registry is
// left as it was, and one log line says which of the two it was.
TEST(SaveSystem, WithoutAGoodBackupADamagedSaveLeavesTheGamesValues) {
    for (bool backupThere : {false, true}) {
        SCOPED_TRACE(backupThere ? "a damaged backup" : "no backup");
        test::SaveFixture f;
        const fs::path backup = f.dir.path() / "tavrune.qsv.backup";
        if (backupThere) test::writeBytes(backup, {1, 2, 3});
        test::writeBytes(f.save(), {7});
        S_Instance::totalCoins = 3;
        S_Instance::Load();
        EXPECT_EQ(S_Instance::totalCoins, 3);
        EXPECT_FALSE(fs::exists(f.save()));
        EXPECT_EQ(test::readBytes(f.save().string() + ".bad"), (Bytes{7}));
        ASSERT_EQ(f.log.lines().size(), 1u);
        const std::string& line = f.log.lines()[0].text;
        EXPECT_NE(line.find("and there is no good backup (\"" + backup.string() + "\": " +
                            (backupThere ? "damaged at byte 0" : "none") + "), "),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("so the game starts from its current values"), std::string::npos) << line;
        // Setting the file aside did not block saving. The current values, 3 coins among them,
        // become the new save.
        S_Instance::Save();
        EXPECT_EQ(SaveSystem::LoadPlayer()->totalCoins, 3);
    }
}

// Whatever sits at a name the save system moves a damaged file to, or writes a temporary file
// under, is neither replaced nor written through, and never makes it wait.
TEST(SaveSystem, NothingAtTheSideNamesIsReplacedFollowedOrWaitedOn) {
    test::SaveFixture f;
    const fs::path dir = f.dir.path();
    // The link points to itself and resolves to nothing, yet it still occupies the name. The
    // search for a free side name has to count it as taken, as it does the folder below, and so
    // ends at ".bad.3".
    fs::create_symlink("tavrune.qsv.bad", dir / "tavrune.qsv.bad");  // a loop
    fs::create_directory(dir / "tavrune.qsv.bad.2");
    const fs::path target = dir / "elsewhere";
    test::writeBytes(target, {1});
    // Opening the temporary name in the ordinary way would follow this link and overwrite the file
    // it points to. That file must still hold its single byte after the save.
    fs::create_symlink(target, dir / "tavrune.qsv.tmp");
    // Opening a pipe for writing normally waits until someone reads from it, so a backup written
    // straight to this name could hang the game.
    ASSERT_EQ(mkfifo((dir / "tavrune.qsv.backup.tmp").c_str(), 0600), 0);

    test::writeBytes(f.save(), {5, 5});
    S_Instance::Load();
    EXPECT_EQ(test::readBytes(dir / "tavrune.qsv.bad.3"), (Bytes{5, 5}));
    EXPECT_EQ(fs::symlink_status(dir / "tavrune.qsv.bad").type(), fs::file_type::symlink);
    EXPECT_TRUE(fs::is_directory(dir / "tavrune.qsv.bad.2"));

    S_Instance::totalCoins = 77;
    S_Instance::Save();
    EXPECT_EQ(test::readBytes(target), (Bytes{1}));
    EXPECT_EQ(SaveSystem::LoadPlayer()->totalCoins, 77);  // and the backup goes past the pipe
    EXPECT_EQ(test::readBytes(dir / "tavrune.qsv.backup"), test::readBytes(f.save()));
    // Both obstacles are gone: the link and the pipe gave way to new files, which were then
    // renamed into place.
    EXPECT_FALSE(fs::exists(dir / "tavrune.qsv.tmp"));
    EXPECT_FALSE(fs::exists(dir / "tavrune.qsv.backup.tmp"));
    // The single line is the report of the damaged file; clearing the temporary names is not worth
    // a message.
    EXPECT_EQ(f.log.lines().size(), 1u) << f.log.lines().back().text;
}

// The previous save, then a save that dies in the middle of writing its record: the file
// size limit kills the child process with SIGXFSZ after 100 bytes of the temporary file.
TEST(SaveSystem, ASaveInterruptedBeforeTheRenameLeavesThePreviousFileIntact) {
    test::SaveFixture f;
    test::setGoldenRecord();
    S_Instance::Save();
    const Bytes before = test::readBytes(f.save());
    ASSERT_EQ(before, golden());

    // Changed before the fork, so the child tries to write the new values and the parent still has
    // them for its own save at the end.
    S_Instance::totalCoins = 1;
    S_Instance::gift9 = false;
    // The child inherits the registry and the bound directory, while the size limit and the fatal
    // signal stay confined to it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The record is 492 bytes long, so a limit of 100 must be hit while it is being written.
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The signal has to kill. If it were ignored, the write would just return an error and
        // Save could handle it, which is a different case from a sudden death.
        signal(SIGXFSZ, SIG_DFL);
        S_Instance::Save();
        // Reached only if the save survived, which the parent then sees as a normal exit and fails
        // on. _exit skips the destructors, so the child does not clean up anything the parent
        // still uses.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The kernel writes up to the limit and raises the signal at the next attempt. The 100 bytes
    // prove that the child died midway and not before it began.
    EXPECT_EQ(fs::file_size(f.dir.path() / "tavrune.qsv.tmp"), 100u);

    EXPECT_EQ(test::readBytes(f.save()), before);
    // LoadPlayer returns a record and does not write to the registry, so the coins stay at 1 there
    // for the save below, while the file still says 1234.
    std::optional<PlayerData> kept = SaveSystem::LoadPlayer();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->totalCoins, 1234);
    EXPECT_TRUE(kept->gift9);

    // The half-written leftover is no obstacle to the next save.
    S_Instance::Save();
    std::optional<PlayerData> next = SaveSystem::LoadPlayer();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->totalCoins, 1);
    // The next save got past the 100-byte leftover and renamed its own temporary file, so the name
    // is free again.
    EXPECT_FALSE(fs::exists(f.dir.path() / "tavrune.qsv.tmp"));
    EXPECT_TRUE(f.log.lines().empty());
}

TEST(SaveSystem, UnboundItNeitherSavesNorLoads) {
    test::SaveFixture f;
    // An empty directory means unbound. The save and the load each log one line and do nothing
    // else.
    SaveSystem::Bind("", &f.log);
    S_Instance::Save();
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    ASSERT_EQ(f.log.lines().size(), 2u);
    EXPECT_EQ(f.log.lines()[0].text, "Cannot save: no data directory is bound");
    // An empty directory joined to the file name with a slash would point at the root of the file
    // system, so that is where a stray save would show up.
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
    // A failed write is logged as an error, and the message tells the player that the earlier save
    // still stands.
    EXPECT_EQ(f.log.lines()[0].level, eng::Log::Level::Error);
    EXPECT_NE(f.log.lines()[0].text.find("the previous save is unchanged"), std::string::npos);
}

} // namespace
