/*
 * Lists leaderboards on stdout and sends complaints to stderr. runScoresCommand parses the
 * arguments, settles the data directory and loads the settings, then either hands over to
 * printOnline or reads the local database itself; both paths print through printBoard. The exit
 * code is 0 for a listing, 1 when a board cannot be read and 2 for bad arguments.
 */
#include "game/cli/ScoresCommand.h"
#include "game/DataDirectory.h"
#include "game/GamePaths.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/services/PlayerNames.h"
#include "game/services/BoardsClient.h"
#include "game/services/BoardsProtocol.h"
#include "game/services/SubmissionQueue.h"
#include "game/services/PlayerKey.h"
#include "game/services/ScoreStore.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"

namespace {

constexpr const char* kUsage = "usage: tavrune scores [--board normal|pro] [--online] [--data-dir DIR]\n";

// Returns the code instead of exiting, so a caller can pass the result straight back as its own.
int usageError(const std::string& message) {
    std::fprintf(stderr, "tavrune scores: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Ids, names and dates go through escapedPlayerName on their way to the terminal; the title is a
// literal from the callers. The rank is read only when best holds a value.
void printBoard(const char* title, const std::string& id, const ScoreStore::Board& board, const std::string& player) {
    std::printf("%s leaderboard (%s)\n", title, escapedPlayerName(id).c_str());
    if (board.top.empty()) std::printf("  no scores yet\n");
    for (size_t i = 0; i < board.top.size(); ++i) {
        const ScoreStore::Entry& e = board.top[i];
        // The place is the index plus one, so two equal scores still get different numbers.
        std::printf("%3zu. %-24s %12lld  %s\n", i + 1, escapedPlayerName(e.player).c_str(), static_cast<long long>(e.score),
                    escapedPlayerName(e.date).c_str());
    }
    if (board.best)
        std::printf("  best for %s: %lld, rank %d\n", escapedPlayerName(player).c_str(), static_cast<long long>(*board.best),
                    board.rank);
    else
        std::printf("  no score for %s yet\n", escapedPlayerName(player).c_str());
}

#ifndef __EMSCRIPTEN__
// The online boards at the settings' address. A listing only reads: no player key is made
// and the queue is neither sent nor touched (the game sends it); the player's own best and
// rank are asked for only when this install already has a key.
int printOnline(const Settings& settings, const std::string& dataDir, const std::optional<std::string>& board) {
    std::string why;
    const PlayerKey key = PlayerKey::load(dataDir, why);
    // A key that fails to load is reported, but the boards are still listed.
    if (!why.empty()) std::fprintf(stderr, "tavrune scores: the player key in %s cannot be used: %s\n", dataDir.c_str(), why.c_str());
    const BoardsClient client(settings.boardsAddress);
    if (const size_t waiting = SubmissionQueue(dataDir).waiting().size())
        std::printf("%zu score%s waiting in %s/%s to be sent by the game\n\n", waiting, waiting == 1 ? "" : "s",
                    dataDir.c_str(), SubmissionQueue::kFolder);
    const std::string name = boards::cleanName(settings.profileName.empty() ? systemUserName() : settings.profileName);
    bool first = true;
    for (const char* b : {"normal", "pro"}) {
        if (board && *board != b) continue;
        std::string error;
        std::optional<ScoreStore::Board> read = client.board(b, key.playerId, error);
        if (!read) {
            std::fprintf(stderr, "tavrune scores: the online boards at %s cannot be read: %s\n", settings.boardsAddress.c_str(),
                         error.c_str());
            // The first failure ends the listing: if normal cannot be read, pro is not asked for.
            // The local listing goes on instead.
            return 1;
        }
        if (!first) std::printf("\n");
        first = false;
        // Making a std::string compares the text; two const char* would compare addresses.
        printBoard(b == std::string("normal") ? "Normal" : "Pro", "online, " + settings.boardsAddress, *read, name);
    }
    if (key.playerId.empty())
        std::printf("\nthis install has no player at the online boards yet; the game makes one when it starts online\n");
    return 0;
}
#endif

} // namespace

std::optional<int> runScoresCommand(const std::vector<std::string>& args,
                                    const std::function<std::string()>& defaultDataDir) {
    if (args.empty() || args[0] != "scores") return std::nullopt;
    std::optional<std::string> board, dataDir;
    bool online = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Tested before ++i below reads the value: for `scores --board`, i is 1 and the size 2, so
        // 2 >= 2 ends in a usage error.
        if ((a == "--board" || a == "--data-dir") && i + 1 >= args.size()) return usageError(a + " needs a value");
        if (a == "--online") online = true;
        else if (a == "--board") board = args[++i];
        else if (a == "--data-dir") dataDir = args[++i];
        else return usageError("unknown argument \"" + a + "\"");
    }
    // Checked after the loop, so when --board is repeated only the last value counts.
    if (board && *board != "normal" && *board != "pro")
        return usageError("--board must be normal or pro, not \"" + *board + "\"");
    // dataDir holds a value from here on, which the dereferences below rely on.
    dataDir = chooseDataDirectory(dataDir, defaultDataDir);

    eng::Log log;
    log.echoToStderr(eng::Log::Level::Warning);
    Settings settings = Settings::load(gamePaths().data, *dataDir, log);
    const std::string player = localPlayerName(settings);
#ifndef __EMSCRIPTEN__
    if (online) return printOnline(settings, *dataDir, board);
#else
    if (online) return usageError("the online boards are not in the web build");
#endif
    std::string path = *dataDir + "/leaderboard.db";
    std::error_code ec;
    // No file yet is an ordinary answer with exit code 0, given before the store is opened. The
    // error_code form of exists does not throw on a filesystem error.
    if (!std::filesystem::exists(path, ec)) {
        std::printf("no scores yet (%s does not exist)\n", path.c_str());
        return 0;
    }

    // Listing changes nothing: a damaged database is said, and left for the game to set aside.
    ScoreStore store(path, true);
    struct Shown {
        const char* key;
        const char* title;
        const std::string& id;
    };
    int code = 0;
    bool first = true;
    for (const Shown& s : {Shown{"normal", "Normal", settings.leaderboardNormal}, Shown{"pro", "Pro", settings.leaderboardPro}}) {
        if (board && *board != s.key) continue;
        ScoreStore::Board read;
        ScoreStore::Outcome o = store.read(s.id, player, read);
        if (!o.recovered.empty()) std::fprintf(stderr, "tavrune scores: %s\n", o.recovered.c_str());
        if (!o.ok()) {
            std::fprintf(stderr, "tavrune scores: cannot read %s: %s\n", path.c_str(), o.message.c_str());
            code = 1;
            // The other board is still tried. If Normal fails and Pro reads, Pro prints without a
            // blank line above it, since first is still true, and the exit code stays 1.
            continue;
        }
        if (!first) std::printf("\n");
        first = false;
        printBoard(s.title, s.id, read, player);
    }
    return code;
}
