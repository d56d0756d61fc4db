// The leaderboard database is a file on the disk, where anything may have happened to it.
// Whatever its bytes, the listing (read-only) must read it or say it is damaged without
// changing it, the game's store must read it, add to it, or set it aside and start a new
// one, and every name must come out of the display helpers without a control character.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "fuzz/Scratch.h"
#include "game/services/PlayerNames.h"
#include "game/services/ScoreStore.h"

namespace {
void check(const ScoreStore::Board& board) {
    if (board.top.size() > ScoreStore::kTopCount) std::abort();
    for (const ScoreStore::Entry& e : board.top) {
        for (char c : escapedPlayerName(e.player))
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
        const std::string shown = shownPlayerName(e.player);
        if (validUtf8(shown) != shown) std::abort();
    }
}
} // namespace

// SQLite's pages come from one buffer made once, not from the sanitizer's allocator for every
// database opened: that allocator was most of an execution's time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    int header = 0;
    sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header);
    const int slot = 65536 + header, slots = 64;
    static char* pages = new char[static_cast<size_t>(slot) * slots];
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, pages, slot, slots);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder = fuzz::makeScratch();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
    const std::string path = (folder / "leaderboard.db").string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(path, bytes);
    {
        ScoreStore listing(path, true);
        ScoreStore::Board board;
        if (listing.read("normal", "Ada", board).ok()) check(board);
    }
    {
        std::ifstream in(path, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (after != bytes) std::abort();  // the listing changed the file
    }
    ScoreStore store(path);
    ScoreStore::Board board;
    store.add("normal", "Ada", 5);
    if (store.read("normal", "Ada", board).ok()) check(board);
    return 0;
}
