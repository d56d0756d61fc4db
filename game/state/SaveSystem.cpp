#include "game/state/SaveSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveFormat.h"

namespace {

std::string boundDirectory;
eng::Log* boundLog = nullptr;

void logError(const std::string& text) {
    if (boundLog)
        boundLog->error(text);
    else
        std::fprintf(stderr, "tavrune: %s\n", text.c_str());
}

std::string inQuotes(const std::string& path) { return "\"" + path + "\""; }

// Writes all of `bytes`, retrying short writes; false with errno set on failure.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces `path` with `bytes` so that the old content survives any failure on the way. On
// failure returns the step that failed and the system's reason.
std::string replaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".tmp";
    auto failed = [&](const char* step) {
        std::string why = std::string(step) + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return why;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failed("cannot create the temporary file");
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return failed("cannot write the temporary file");
    }
    if (::close(fd) != 0) return failed("cannot write the temporary file");
    if (::rename(temp.c_str(), path.c_str()) != 0) return failed("cannot rename the temporary file over the save");
    // The rename is only durable once the directory entry is on the disk as well.
    std::string dir = std::filesystem::path(path).parent_path().string();
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

// The first free name beside the save for a damaged file.
std::string quarantineName(const std::string& path) {
    std::string name = path + ".bad";
    for (int n = 2; std::filesystem::exists(name) && n < 1000; ++n) name = path + ".bad." + std::to_string(n);
    return name;
}

} // namespace

void SaveSystem::Bind(std::string dataDirectory, eng::Log* log) {
    boundDirectory = std::move(dataDirectory);
    boundLog = log;
}

std::string SaveSystem::SavePath() { return boundDirectory + "/tavrune.qsv"; }

void SaveSystem::SavePlayer() {
    if (boundDirectory.empty()) {
        logError("Cannot save: no data directory is bound");
        return;
    }
    std::string path = SavePath();
    std::string why = replaceFile(path, save::encode(PlayerData()));
    if (!why.empty()) logError("Cannot save " + inQuotes(path) + ": " + why + "; the previous save is unchanged");
}

SaveSystem::Inspection SaveSystem::Inspect(const std::string& path) {
    Inspection result;
    // Non-blocking, so a pipe put where the save belongs is refused instead of waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) {
            result.state = Inspection::State::Unreadable;
            result.reason = std::strerror(errno);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.state = Inspection::State::Unreadable;
        result.reason = "not a regular file";
        ::close(fd);
        return result;
    }
    // One byte more than any save may have, so an over-long file is seen without reading it.
    std::array<uint8_t, save::kMaxFileBytes + 1> buffer;
    size_t size = 0;
    while (size < buffer.size()) {
        ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.state = Inspection::State::Unreadable;
            result.reason = std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    save::Decoded decoded = save::decode(std::span<const uint8_t>(buffer.data(), size));
    if (decoded.record) {
        result.state = Inspection::State::Good;
        result.record = decoded.record;
    } else {
        result.state = Inspection::State::Damaged;
        result.offset = decoded.offset;
        result.reason = decoded.reason;
    }
    return result;
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    if (boundDirectory.empty()) {
        logError("Cannot load the save: no data directory is bound");
        return std::nullopt;
    }
    std::string path = SavePath();
    Inspection found = Inspect(path);
    switch (found.state) {
    case Inspection::State::Good: return found.record;
    case Inspection::State::Missing: logError("Error with SaveFile not existing"); return std::nullopt;
    case Inspection::State::Unreadable:
        logError("Cannot read the save file " + inQuotes(path) + ": " + found.reason);
        return std::nullopt;
    case Inspection::State::Damaged: break;
    }
    std::string line = "The save file " + inQuotes(path) + " is damaged at byte " + std::to_string(found.offset) +
                       " (" + found.reason + ")";
    std::string aside = quarantineName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec)
        line += "; it could not be moved aside (" + ec.message() + ") and the next save replaces it";
    else
        line += "; kept as " + inQuotes(aside) + ", the game goes on with its current values";
    logError(line);
    return std::nullopt;
}

// The registry's bridge to the file. One reading serves all 27 fields: the file cannot change
// between them, and a damaged file is then reported and moved aside once.
void S_Instance::Save() { SaveSystem::SavePlayer(); }

void S_Instance::Load() {
    if (std::optional<PlayerData> record = SaveSystem::LoadPlayer()) record->Apply();
}
