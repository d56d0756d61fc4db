// The SQLite store behind the local leaderboards: what survives a restart, what happens to a
// damaged or locked database, and names that look like SQL.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/services/Leaderboards.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/services/ScoreStore.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

// Checks the score store at two levels: directly through ScoreStore, and through signed-in
// services, where a worker does the writing and answers come back in later frames. Results are
// read by opening the file again, so they show what reached the disk. Damage is made by writing
// bytes over the database, and this helper compares the copy set aside byte for byte. Locks are
// held by a forked process, so the store meets a real lock from outside.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Services signed in as `name` in `dataDir` (the world's own when empty).
struct SignedIn {
    // Takes the services through start, initialize, activate and authenticate by hand, then runs
    // half a second so the sign-in has been answered before the first report.
    explicit SignedIn(const std::string& name, const std::string& dataDir = {}) : w(dataDir) {
        w.settings.profileName = name;
        w.start();
        w.games().initialize({});
        w.games().activate();
        w.games().authenticate(SignInInteractivity::CanPromptOnce, {});
        w.runSettled(w.framesFor(0.5));
    }
    // Returns the answers that arrived within three settled frames. Tests expect exactly one, so a
    // missing or repeated callback fails as surely as a false one.
    std::vector<bool> report(int64_t score) {
        std::vector<bool> results;
        w.services->social().reportScore(score, w.settings.leaderboardNormal, [&](bool ok) { results.push_back(ok); });
        w.runSettled(3);
        return results;
    }
    test::ServicesWorld w;
};

ScoreStore::Board readBoard(const std::string& path, const std::string& board, const std::string& player) {
    ScoreStore store(path);
    ScoreStore::Board b;
    EXPECT_TRUE(store.read(board, player, b).ok());
    return b;
}

TEST(ScoreStore, ReportsSurviveARestart) {
    test::TempDir dir;
    const std::string path = (dir.path() / "leaderboard.db").string();
    {
        // The inner scope closes this store before the file is read again, which is what stands
        // for the restart.
        ScoreStore store(path);
        EXPECT_TRUE(store.add("normal", "Ada", 300).ok());
        EXPECT_TRUE(store.add("normal", "Bo", 900).ok());
        EXPECT_TRUE(store.add("pro", "Ada", 50).ok());
    }
    ScoreStore::Board b = readBoard(path, "normal", "Ada");
    ASSERT_EQ(b.top.size(), 2u);
    EXPECT_EQ(b.top[0].player, "Bo");
    EXPECT_EQ(b.top[0].score, 900);
    EXPECT_EQ(b.top[1].player, "Ada");
    EXPECT_EQ(b.best, 300);
    // Bo's 900 is ahead of Ada's 300, so she is second. Her 50 on the "pro" board plays no part.
    EXPECT_EQ(b.rank, 2);
    EXPECT_EQ(b.top[0].date.size(), 19u) << b.top[0].date;
    // A player without a score has no best at all, not a best of zero, because zero is a score
    // that can be reported.
    EXPECT_EQ(readBoard(path, "pro", "Bo").best, std::nullopt);
}

TEST(ScoreStore, AGameReportSurvivesTheGameRestarting) {
    test::TempDir dir;
    const std::string dataDir = dir.path().string();
    { EXPECT_EQ(SignedIn("Ada", dataDir).report(4321), (std::vector<bool>{true})); }
    // The first session was a temporary that ended with its statement, so this one starts on the
    // same folder with nothing else holding the database.
    SignedIn second("Ada", dataDir);
    EXPECT_EQ(second.report(12), (std::vector<bool>{true}));
    ScoreStore::Board b = readBoard(dataDir + "/leaderboard.db", second.w.settings.leaderboardNormal, "Ada");
    // The lower score of 12 stands beside 4321: every report is an entry of its own and does not
    // replace the player's best.
    ASSERT_EQ(b.top.size(), 2u);
    EXPECT_EQ(b.top[0].score, 4321);
    EXPECT_EQ(b.top[1].score, 12);
}

TEST(ScoreStore, AGarbageFileIsLoggedSetAsideAndReplaced) {
    SignedIn s("Ada");
    const std::filesystem::path db = s.w.games().databasePath();
    const std::string garbage(4096, '\x5a');
    // Written after the sign-in and before the first report, so that report is the one that meets
    // the damage. The stream is a temporary, so the file is closed before the store looks at it.
    std::ofstream(db, std::ios::binary) << garbage;

    // The report that finds the damage is not lost: the file is set aside, a new database is made,
    // and the score goes into it.
    EXPECT_EQ(s.report(77), (std::vector<bool>{true}));
    EXPECT_EQ(readFile(db.string() + ".bad"), garbage);
    std::vector<std::string> warnings = s.w.linesWith("was damaged");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("leaderboard.db.bad"), std::string::npos) << warnings[0];
    ScoreStore::Board b = readBoard(db.string(), s.w.settings.leaderboardNormal, "Ada");
    ASSERT_EQ(b.top.size(), 1u);
    EXPECT_EQ(b.top[0].score, 77);
    EXPECT_EQ(s.report(78), (std::vector<bool>{true}));
    EXPECT_EQ(s.w.linesWith("was damaged").size(), 1u) << "the new database is used from then on";
}

TEST(ScoreStore, ANameWithQuotesAndSqlIsStoredAndShownAsText) {
    // Within the player-name cap, so it is stored and shown whole.
    const std::string name = "');DROP TABLE scores;\"%s";
    SignedIn s(name);
    EXPECT_EQ(s.report(42), (std::vector<bool>{true}));
    EXPECT_EQ(s.report(41), (std::vector<bool>{true})) << "the table is still there";
    ShowLeaderboards(s.w.engine());
    s.w.runSettled(2);
    auto* screen = s.w.engine().find("UI_Leaderboard")->getComponent<S_LeaderboardScreen>();
    const std::string row = screen->NormalRows[0]->text();
    // Finding the text at position 0 makes this a prefix check, so the date at the end of the row
    // is left out.
    EXPECT_EQ(row.rfind("1. " + name + "   42   ", 0), 0u) << row;
    EXPECT_EQ(screen->NormalRows[1]->text().rfind("2. " + name + "   41   ", 0), 0u);
    EXPECT_EQ(screen->NormalBest->text(), name + ": best 42, rank 1");
}

// A database from elsewhere may hold any name: the rows show at most the cap, cut with an
// ellipsis, with control characters and bad bytes as U+FFFD; a name the game stores is capped.
TEST(ScoreStore, LongAndStrangeNamesAreShownWithinTheCap) {
    test::TempDir dir;
    // Forty letters in the profile, of which the game keeps 24.
    SignedIn s(std::string(40, 'L'), dir.path().string());
    {
        ScoreStore store((dir.path() / "leaderboard.db").string());
        // Added straight to the store, which does not cap names, so the screen has to cut this one
        // itself: 23 letters and an ellipsis, and the escape sequence falls away with the rest.
        ASSERT_TRUE(store.add(s.w.settings.leaderboardNormal, std::string(30, 'x') + "\x1b[2J", 90).ok());
        // The newline is a control character and the last byte is not UTF-8; each becomes one
        // U+FFFD in the row.
        ASSERT_TRUE(store.add(s.w.settings.leaderboardNormal, "Eve\n\xff", 80).ok());
    }
    EXPECT_EQ(s.report(7), (std::vector<bool>{true}));
    ShowLeaderboards(s.w.engine());
    s.w.runSettled(2);
    auto* screen = s.w.engine().find("UI_Leaderboard")->getComponent<S_LeaderboardScreen>();
    EXPECT_EQ(screen->NormalRows[0]->text().rfind("1. " + std::string(23, 'x') + "\xe2\x80\xa6   90   ", 0), 0u)
        << screen->NormalRows[0]->text();
    EXPECT_EQ(screen->NormalRows[1]->text().rfind("2. Eve\xef\xbf\xbd\xef\xbf\xbd   80   ", 0), 0u)
        << screen->NormalRows[1]->text();
    // No ellipsis here: the name was already cut to 24 before it was stored, so the screen has
    // nothing left to shorten.
    EXPECT_EQ(screen->NormalRows[2]->text().rfind("3. " + std::string(24, 'L') + "   7   ", 0), 0u)
        << screen->NormalRows[2]->text();
    EXPECT_EQ(screen->NormalBest->text(), std::string(24, 'L') + ": best 7, rank 3");
}

// Another process holds an exclusive lock on the database until told to let go.
class LockingProcess {
public:
    // Uses two pipes: on ready_ the child says whether it got the lock, and on release_ it waits
    // to be told to let go. A second process is used so that the lock belongs to someone other
    // than the store's own process.
    explicit LockingProcess(const std::string& path) {
        if (pipe(ready_) != 0 || pipe(release_) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            char byte = 1;
            bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            byte = ok ? 1 : 0;
            (void)!write(ready_[1], &byte, 1);
            (void)!read(release_[0], &byte, 1);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            // Leaves without running the exit handlers and destructors copied from the test
            // process, which belong to the parent.
            _exit(0);
        }
        char byte = 0;
        // Blocks until the child has answered, so once the constructor returns the lock is either
        // held or known to have failed. Tests check locked() before relying on it.
        locked_ = read(ready_[0], &byte, 1) == 1 && byte == 1;
    }
    bool locked() const { return locked_; }
    // Does nothing when no child is left to stop, so a test may let go early and the destructor
    // can still call this.
    void release() {
        if (pid_ <= 0) return;
        char byte = 1;
        (void)!write(release_[1], &byte, 1);
        int status = 0;
        // Waits for the child to end, so the lock is really gone when this returns, not merely
        // asked to go.
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    ~LockingProcess() {
        // Comes before the pipes are closed, because the message that ends the child travels
        // through one of them.
        release();
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
    }

private:
    int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

// A database with its table, which another process holds locked.
std::string withTable(const std::string& path) {
    // Creates the table before the lock is taken, so the tests meet a locked database and not one
    // that has yet to be set up.
    ScoreStore(path).add("other", "Someone", 1);
    return path;
}
// The order of the members matters: the folder is made first, then the database, then the lock.
// Destruction runs the other way, so the locking process has ended before its folder is removed.
struct LockedDatabase {
    test::TempDir dir;
    std::string path = withTable((dir.path() / "leaderboard.db").string());
    LockingProcess locker{path};
};

TEST(ScoreStore, AReportWhileLockedIsRetriedAndStoredOnceTheLockGoes) {
    LockedDatabase db;
    ASSERT_TRUE(db.locker.locked());

    SignedIn s("Ada", db.dir.path().string());
    std::vector<bool> results;
    s.w.services->social().reportScore(900, s.w.settings.leaderboardNormal, [&](bool ok) { results.push_back(ok); });
    // The frames go on while the worker waits on the lock: nothing on the main thread does.
    s.w.run(5);
    EXPECT_TRUE(results.empty());
    s.w.runSettled(s.w.framesFor(1.5));
    EXPECT_TRUE(results.empty()) << "not answered while the database is locked";
    EXPECT_GE(s.w.linesWith("waits").size(), 1u);
    db.locker.release();
    // Time enough for another try to come round, now that the lock is gone.
    s.w.runSettled(s.w.framesFor(2.5));
    EXPECT_EQ(results, (std::vector<bool>{true}));
    // The store holds the score once the callback has said true, although the earlier tries
    // failed.
    EXPECT_EQ(readBoard(db.path, s.w.settings.leaderboardNormal, "Ada").best, 900);
}

TEST(ScoreStore, AReportThatStaysLockedIsLoggedAsNotStored) {
    LockedDatabase db;
    ASSERT_TRUE(db.locker.locked());

    SignedIn s("Ada", db.dir.path().string());
    std::vector<bool> results;
    s.w.services->social().reportScore(900, s.w.settings.leaderboardNormal, [&](bool ok) { results.push_back(ok); });
    // The time all the retries take together and one second more, so the last attempt has failed
    // and been answered.
    s.w.runSettled(s.w.framesFor(LocalGameServices::kReportAttempts * LocalGameServices::kRetrySeconds + 1));
    EXPECT_EQ(results, (std::vector<bool>{false}));
    // One fewer than the attempts: each failed try but the last announces a wait, and the last
    // reports the score as not stored instead.
    EXPECT_EQ(s.w.linesWith("waits").size(), static_cast<size_t>(LocalGameServices::kReportAttempts - 1));
    std::vector<std::string> lost = s.w.linesWith("was not stored");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_NE(lost[0].find("score 900"), std::string::npos) << lost[0];
    db.locker.release();
    // The lock is released first so that this read can succeed. An empty best shows that the
    // failed report was not written afterwards behind the caller's back.
    EXPECT_EQ(readBoard(db.path, s.w.settings.leaderboardNormal, "Ada").best, std::nullopt);
}

} // namespace

namespace {

// The session ends right after the run's report: it is stored before the process goes, or,
// when the database stays locked past the wait, said to be lost.
TEST(ScoreStore, AtTheEndOfTheSessionAReportOnItsWayIsStoredOrSaidToBeLost) {
    {
        test::TempDir dir;
        SignedIn s("Ada", dir.path().string());
        std::vector<bool> results;
        s.w.services->social().reportScore(321, s.w.settings.leaderboardNormal, [&](bool ok) { results.push_back(ok); });
        // No frame runs between the report and this call, so settle itself has to finish the write
        // and deliver the callback. It returns the number of reports lost, here none.
        EXPECT_EQ(s.w.services->localGameServices().settle(3.0), 0);
        EXPECT_EQ(results, (std::vector<bool>{true}));
        ScoreStore::Board b = readBoard((dir.path() / "leaderboard.db").string(), s.w.settings.leaderboardNormal, "Ada");
        ASSERT_EQ(b.top.size(), 1u);
        EXPECT_EQ(b.top[0].score, 321);
    }
    LockedDatabase db;
    ASSERT_TRUE(db.locker.locked());
    SignedIn s("Ada", db.dir.path().string());
    // Reported without a callback, so the return value and the log line are what tells of the
    // loss.
    s.w.services->social().reportScore(654, s.w.settings.leaderboardNormal, {});
    // The lock outlasts the 0.3 seconds allowed, so settle gives up and counts the one report as
    // lost.
    EXPECT_EQ(s.w.services->localGameServices().settle(0.3), 1);
    EXPECT_EQ(s.w.linesWith("score report(s) could not be stored before the game ended and are lost"),
              (std::vector<std::string>{"leaderboard: 1 score report(s) could not be stored before the game ended and are lost"}));
}

TEST(ScoreStore, DamagedDatabasesSetAsideAreNumberedAndNoneIsReplaced) {
    test::TempDir dir;
    const std::filesystem::path db = dir.path() / "leaderboard.db";
    SignedIn s("Ada", dir.path().string());
    for (const char* garbage : {"first damaged file", "second damaged file"}) {
        // Each file is 4096 copies of the text's first letter followed by the text, so the two can
        // be told apart by content: one starts with f, the other with s.
        std::ofstream(db, std::ios::binary) << std::string(4096, garbage[0]) << garbage;
        EXPECT_EQ(s.report(5), (std::vector<bool>{true}));
    }
    EXPECT_EQ(readFile(db.string() + ".bad"), std::string(4096, 'f') + "first damaged file");
    // The first copy keeps ".bad" and the next takes ".bad.2". Checking both contents shows that
    // the second did not overwrite the first.
    EXPECT_EQ(readFile(db.string() + ".bad.2"), std::string(4096, 's') + "second damaged file");
    EXPECT_EQ(s.w.linesWith("was damaged").size(), 2u);
}

} // namespace
