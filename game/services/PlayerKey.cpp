/*
 * Loads the player's private key from its file in the data directory, or makes one and stores it
 * as hex. loadOrCreate() asks load() first and tells a missing file from an unusable one by
 * whether `why` was filled; without a usable key it draws a new one and hands it to
 * writePrivate(). In a page the id is left empty; elsewhere it is derived from the key.
 */
#include "game/services/PlayerKey.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/BoundedFile.h"
#include "game/services/BoardsProtocol.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kKeyFile = "boards-player.key";

// Writes a temporary file, flushes it and renames it over the target, so a crash midway does not
// leave half a key under the real name. Mode 0600 is given at creation, before any key byte is
// written.
bool writePrivate(const fs::path& path, const std::string& text) {
    const std::string temp = path.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (written) fs::rename(temp, path, ec);
    if (!written || ec) fs::remove(temp, ec);
    return written && !ec;
}
} // namespace

PlayerKey PlayerKey::load(const std::string& dataDir, std::string& why) {
    const fs::path path = fs::path(dataDir) / kKeyFile;
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    std::string text;
    if (!eng::readBoundedFile(path.string(), 256, text, why)) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::optional<std::string> raw = boards::fromHex(text);
    if (raw && raw->size() == boards::kPrivateKeyBytes) {
#ifdef __EMSCRIPTEN__
        return {*raw, {}};  // the page learns the id from the browser (WebSigner.h)
#else
        // An empty id means the bytes make no usable key, and falls through to the same `why` as
        // bad hex or a wrong length.
        std::string id = boards::playerIdOf(*raw);
        if (!id.empty()) return {*raw, id};
#endif
    }
    why = "it does not hold a key";
    return {};
}

PlayerKey PlayerKey::loadOrCreate(const std::string& dataDir, eng::Log& log) {
    const fs::path path = fs::path(dataDir) / kKeyFile;
    std::string why;
    if (PlayerKey there = load(dataDir, why); !there.privateKey.empty()) return there;
    std::error_code ec;
    if (!why.empty()) {
        // Must come before writePrivate(), whose rename would replace the old file.
        fs::rename(path, path.string() + ".bad", ec);
        log.warning("online boards: " + path.string() + " cannot be used (" + why + "); kept as " + kKeyFile +
                    ".bad, and a new player is made");
    }
    PlayerKey key;
    try {
        key.privateKey = boards::newPrivateKey();
    } catch (const std::exception& e) {
        log.warning(std::string("online boards: no player key: ") + e.what());
        return {};
    }
    if (!writePrivate(path, boards::toHex(key.privateKey) + "\n")) {
        log.warning("online boards: cannot write " + path.string() + "; scores are not sent online");
        return {};
    }
#ifndef __EMSCRIPTEN__
    key.playerId = boards::playerIdOf(key.privateKey);
#endif
    return key;
}
