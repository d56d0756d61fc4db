/*
 * Picks the data directory and claims it for this process through a lock file. The lock belongs to
 * the open descriptor, so the success path leaves it open while the failure paths close it.
 */
#include "game/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/data/BoundedFile.h"

namespace {
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
} // namespace

std::string chooseDataDirectory(const std::optional<std::string>& given,
                                const std::function<std::string()>& platformDefault) {
    // A given value wins even when it is empty, unlike the environment variable. platformDefault
    // is called only when neither source supplies a directory.
    if (given) return *given;
    if (const char* env = std::getenv("TAVRUNE_DATA_DIR"); env && *env) return env;
    return platformDefault();
}

std::string holdDataDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot use data directory " + quoted(dir) + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return "cannot use data directory " + quoted(dir) + ": " + (ec ? ec.message() : "not a directory");
    const std::string path = dir + "/tavrune.lock";
    // Kept open (and so locked) for the rest of the process, on purpose.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    struct stat info {};
    // O_NOFOLLOW makes open fail on a symbolic link, and the fstat check turns away devices and
    // pipes that did open.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::string why = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0) ::close(fd);
        return "cannot use data directory " + quoted(dir) + ": cannot open its lock file " + quoted(path) + ": " + why;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved now because pread and close may overwrite errno before it is examined.
        const int saved = errno;
        std::string held;
        char text[32] = {};
        ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        // Reads the leading digits, so "4711\n" gives "4711". An empty file or a failed read
        // leaves `held` empty, and the message then omits the process number.
        for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) held += text[i];
        ::close(fd);
        if (saved != EWOULDBLOCK)
            return "cannot use data directory " + quoted(dir) + ": cannot lock " + quoted(path) + ": " + std::strerror(saved);
        return "another copy of the game" + (held.empty() ? std::string() : " (process " + held + ")") +
               " is using the data directory " + quoted(dir) + "; close it first, or use another --data-dir";
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncated only once the lock is held; doing it at open would let a refused second copy erase
    // the holder's id. The id only serves the message, so failing to write it does not fail the
    // call.
    if (::ftruncate(fd, 0) == 0) eng::writeAll(fd, pid);
    return {};
}
