// `tavrune scores`: the local leaderboards printed as text.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/services/ScoreStore.h"
#include "game/cli/ScoresCommand.h"
#include "game/services/Settings.h"
#include "tests/support/TestEngine.h"

namespace {

// Runs the scores command inside the test process and checks its exit code, stdout and stderr
// against a leaderboard database in a temporary directory. The fixture writes a settings file
// naming the player, then loads the settings so that the tests store scores under the same board
// ids the command reads. A test first brings the database into the state it needs (filled, absent,
// damaged or cut off mid-write), then calls run() with that directory. The argument checks need no
// database.
struct Printed {
    // Empty when the arguments are not for this command. An empty optional equals no number, so
    // comparing with 0 also fails if the command declined to run.
    std::optional<int> code;
    std::string out, err;
};

Printed run(const std::vector<std::string>& args) {
    // GoogleTest allows one capture per stream at a time, so both must be collected below before
    // run() is called again.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Printed p;
    // The callable stands for the default data directory. Calls without --data-dir get this path,
    // which keeps the tests away from a player's real scores.
    p.code = runScoresCommand(args, [] { return std::string("/nonexistent-default"); });
    p.out = testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

struct ScoresCommand : ::testing::Test {
    void SetUp() override {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Settings::load reads it.
        std::ofstream(dir.path() / "settings.json") << "{ \"profileName\": \"Ada\" }";
        eng::Log log;
        settings = Settings::load(test::gameData(), dir.path().string(), log);
    }
    std::string dataDir() const { return dir.path().string(); }
    test::TempDir dir;
    Settings settings;
};

TEST_F(ScoresCommand, PrintsTheTopTenOfTheBoardAskedForWithTheBestAndRank) {
    {
        // The store lives only in this block and is gone before the command opens the same file.
        ScoreStore store(dataDir() + "/leaderboard.db");
        // Scores run from 10 to 120, and Ada holds only i = 5, so 50. The seven scores from 60 to
        // 120 are above it, which gives the rank 8 expected below.
        for (int i = 1; i <= 12; ++i) ASSERT_TRUE(store.add(settings.leaderboardPro, i == 5 ? "Ada" : "Bo", i * 10).ok());
        ASSERT_TRUE(store.add(settings.leaderboardNormal, "Ada", 999).ok());
    }
    Printed p = run({"scores", "--board", "pro", "--data-dir", dataDir()});
    ASSERT_EQ(p.code, 0) << p.err;
    std::vector<std::string> lines;
    // Cuts at each newline; text after the last newline would not be counted, so the final line
    // must end with one too.
    for (size_t at = 0, end; (end = p.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(p.out.substr(at, end - at));
    // One heading, ten rows and the line with the player's best; the scores 10 and 20 fall off the
    // list.
    ASSERT_EQ(lines.size(), 12u) << p.out;
    EXPECT_EQ(lines[0], "Pro leaderboard (" + settings.leaderboardPro + ")");
    // Only the first 42 characters are compared: rank, padded name and right-aligned score. What
    // follows on the row is left open.
    EXPECT_EQ(lines[1].substr(0, 42), "  1. Bo                                120");
    EXPECT_EQ(lines[10].substr(0, 42), " 10. Bo                                 30");
    EXPECT_EQ(lines[11], "  best for Ada: 50, rank 8");
    EXPECT_EQ(p.out.find("999"), std::string::npos) << "only the board asked for";

    Printed both = run({"scores", "--data-dir", dataDir()});
    EXPECT_EQ(both.code, 0);
    // Position 0 means the Normal board comes first; the newline in the next check means Pro
    // starts a line of its own further down.
    EXPECT_EQ(both.out.find("Normal leaderboard ("), 0u);
    EXPECT_NE(both.out.find("\nPro leaderboard ("), std::string::npos);
}

TEST_F(ScoresCommand, WithoutADatabaseSaysSoAndCreatesNone) {
    Printed p = run({"scores", "--data-dir", dataDir()});
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.out.rfind("no scores yet", 0), 0u);
    // SQLite creates a missing file when it opens one for writing, so a plain listing could easily
    // leave an empty database behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.db"));
}

TEST_F(ScoresCommand, BadArgumentsAreRefusedAndOtherCommandsAreNotItsOwn) {
    EXPECT_EQ(run({"--headless"}).code, std::nullopt);
    EXPECT_EQ(run({}).code, std::nullopt);
    // An unknown board, an option without its value, and an option that belongs to another
    // command.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"scores", "--board", "expert"}, {"scores", "--board"}, {"scores", "--frames", "3"}}) {
        Printed p = run(args);
        EXPECT_EQ(p.code, 2) << args.back();
        EXPECT_NE(p.err.find("usage: tavrune scores"), std::string::npos);
    }
}

} // namespace

namespace {

// Listing changes nothing: a damaged database is said, with exit code 1, and left as it is for
// the game to set aside when it next runs.
TEST_F(ScoresCommand, ADamagedDatabaseIsSaidAndLeftAsItIs) {
    // An SQLite file starts with a fixed header text; these bytes do not, so SQLite reports that
    // the file is not a database.
    const std::string garbage = std::string(4096, 'Z') + "not a database";
    std::ofstream(dir.path() / "leaderboard.db", std::ios::binary) << garbage;
    Printed p = run({"scores", "--data-dir", dataDir()});
    EXPECT_EQ(p.code, 1);
    EXPECT_EQ(p.out, "");
    EXPECT_NE(p.err.find("leaderboard.db is damaged (file is not a database)"), std::string::npos) << p.err;
    std::ifstream in(dir.path() / "leaderboard.db", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), garbage);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.db.bad"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.db-journal"));
}

// Names come from the database: what would move a terminal's cursor or change its colours is
// printed as an escape, and bytes that are not UTF-8 as U+FFFD.
TEST_F(ScoresCommand, NamesArePrintedSafely) {
    {
        ScoreStore store(dataDir() + "/leaderboard.db");
        // The three scores fix the order of the rows. Here the escape byte and the newline become
        // visible text, and the backslash is doubled so that a name containing a written escape
        // cannot be mistaken for one.
        ASSERT_TRUE(store.add(settings.leaderboardNormal, "\x1b[31mEve\n\\", 30).ok());
        // 0xff never occurs in UTF-8, and 0xc3 needs a continuation byte that "(" is not. Each
        // gives one U+FFFD, and the "(" is kept.
        ASSERT_TRUE(store.add(settings.leaderboardNormal, "Bad\xff\xc3(", 20).ok());
        // The é is valid and passes unchanged. U+009B is valid UTF-8 as well, but it is a control
        // character that terminals may take as the start of a sequence, so it is escaped.
        ASSERT_TRUE(store.add(settings.leaderboardNormal, "Caf\xc3\xa9 \xc2\x9b", 10).ok());
    }
    Printed p = run({"scores", "--board", "normal", "--data-dir", dataDir()});
    ASSERT_EQ(p.code, 0) << p.err;
    EXPECT_NE(p.out.find("  1. \\x1b[31mEve\\n\\\\ "), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("  2. Bad\xef\xbf\xbd\xef\xbf\xbd( "), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("  3. Caf\xc3\xa9 \\u{9b} "), std::string::npos) << p.out;
    // The cast matters where char is signed: the bytes of é would be negative there and fail the
    // comparison.
    for (char c : p.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

// A game killed in the middle of writing a score leaves the database's journal behind: the
// listing finishes it (the last whole state comes back, the cut write is gone) and reads on.
TEST_F(ScoresCommand, AWriteCutShortByACrashIsUndoneAndTheBoardsRead) {
    const std::string db = dataDir() + "/leaderboard.db";
    { ASSERT_TRUE(ScoreStore(db).add(settings.leaderboardNormal, "Ada", 77).ok()); }
    // The store above was a temporary and is already closed; an SQLite connection must not be
    // carried across a fork.
    pid_t writer = fork();
    if (writer == 0) {
        sqlite3* handle = nullptr;
        sqlite3_open(db.c_str(), &handle);
        // A one-page cache makes SQLite write changed pages into the database file before any
        // commit, which needs a journal to undo them. BEGIN keeps all the inserts in one open
        // transaction; without it each would commit by itself and finish its journal.
        sqlite3_exec(handle, "PRAGMA cache_size = 1; BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 3000; ++i)
            sqlite3_exec(handle, "INSERT INTO scores (board, player, score) VALUES ('x', 'Cut', 1)", nullptr, nullptr, nullptr);
        _exit(0);  // no commit, no rollback: as a kill would leave it
    }
    int status = 0;
    // The writer must be dead before the listing starts: SQLite rolls a journal back only once no
    // live process holds the write lock.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // The child ignores its SQLite errors, so this is what proves that it really left a half-done
    // write.
    ASSERT_TRUE(std::filesystem::exists(db + "-journal"));
    Printed p = run({"scores", "--board", "normal", "--data-dir", dataDir()});
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_NE(p.out.find("  1. Ada "), std::string::npos) << p.out;
    EXPECT_EQ(p.out.find("Cut"), std::string::npos) << p.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.db.bad"));
}

} // namespace
