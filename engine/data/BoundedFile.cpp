/*
 * Wraps the POSIX file calls so that each open ends in a regular file or an error, and each
 * replacement goes through a temporary file. Descriptors from the open calls pass through
 * keepIfRegular, which checks the file already open rather than the path, so the answer cannot go
 * stale. replaceFile chains the rest: createExclusive, writeAll, a flush, the rename, then
 * syncFolder. Failures travel through errno, so it is saved around any call that could overwrite
 * it.
 */
#include "engine/data/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::string reason(const std::string& path, const std::string& why) { return path + ": " + why; }

// The descriptor, now known to be a regular file, made blocking again for its reads.
int keepIfRegular(int fd, const std::string& path, std::string& error) {
    struct stat info {};
    // Cleared so that the two refusals can be told apart below: a failed fstat sets errno, while a
    // folder or pipe leaves it 0 and is reported as EINVAL.
    errno = 0;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A refused descriptor is closed here, so callers must not close it again.
        const int saved = errno;
        ::close(fd);
        error = reason(path, "not a regular file");
        errno = saved ? saved : EINVAL;
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string folderOf(const std::string& path) {
    // "data/a.json" gives "data", "a.json" gives ".", and "/a.json" gives "/", where the plain
    // substr would give an empty string.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int openRegularFile(const std::string& path, std::string& error) {
    // O_NONBLOCK keeps the open of a pipe with no writer from waiting, and O_NOCTTY keeps a
    // terminal from becoming the process's controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int saved = errno;
        error = reason(path, saved == ENOENT ? "no such file" : std::strerror(saved));
        errno = saved;
        return -1;
    }
    return keepIfRegular(fd, path, error);
}

bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    int fd = openRegularFile(path, error);
    if (fd < 0) return false;
    bytes.clear();
    // Read in steps, one byte past the bound at most, so a file that grows while it is read
    // is still refused rather than taken in whole.
    char buffer[1 << 14];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            error = reason(path, std::strerror(saved));
            ::close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) break;
        // With a bound of 20000, a first read of 16384 bytes fits. If the next brings 10000, the
        // file is refused and 3617 of them are kept, which makes 20001.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            error = reason(path, "larger than " + std::to_string(maxBytes >> 10) + " KiB");
            ::close(fd);
            bytes.append(buffer, maxBytes + 1 - bytes.size());
            errno = EFBIG;
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

int createExclusive(const std::string& path, std::string& error) {
    for (int attempt = 0;; ++attempt) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0) return keepIfRegular(fd, path, error);
        // The loop runs at most twice: only a first EEXIST leads to the unlink and another try.
        // The message below uses the errno of whichever call failed last, the open or the unlink.
        if (errno != EEXIST || attempt > 0 || ::unlink(path.c_str()) != 0) {
            error = reason(path, std::strerror(errno));
            return -1;
        }
    }
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string replaceFile(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".tmp";
    std::string why;
    int fd = createExclusive(temp, why);
    if (fd < 0) return "cannot create the temporary file " + why;
    // Only the file this call made is removed on the way out, never one at the name later.
    auto failed = [&](const char* step) {
        // The text is built before the unlink, which may change errno. Each caller must arrive
        // with the failing step's errno still in place.
        std::string said = std::string(step) + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return said;
    };
    // The flush must come before the rename; otherwise a crash could leave the final name on
    // contents that never reached the disk.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return failed("cannot write the temporary file");
    }
    // Some file systems report a delayed write error only at close, so the rename waits for this
    // result too.
    if (::close(fd) != 0) return failed("cannot write the temporary file");
    if (::rename(temp.c_str(), path.c_str()) != 0) return failed("cannot rename the temporary file into place");
    syncFolder(folderOf(path));
    return {};
}

bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0)
        return true;
    // ENOSYS means the kernel lacks the call and EINVAL that the file system lacks the flag; both
    // go on to the fallback. Anything else, EEXIST included, is the final answer.
    if (errno != ENOSYS && errno != EINVAL) return false;
#endif
#ifdef __EMSCRIPTEN__
    // A page's file system has no hard links, and no other process: nothing can come in
    // between the look and the rename.
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
    // Without renameat2 (some file systems): a hard link is exclusive too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

std::string moveAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        // n = 1 gives PATH.bad, n = 2 gives PATH.bad.2, and the last name tried is PATH.bad.999.
        std::string name = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
        if (renameNoReplace(path, name)) return name;
        // Only a taken name is worth another number; other errors would most likely repeat.
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

void syncFolder(const std::string& folder) {
    // A folder that cannot be opened is passed over silently, and the caller is not told.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::FILE* openForAppend(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = reason(path, std::strerror(errno));
        return nullptr;
    }
    if (keepIfRegular(fd, path, error) < 0) return nullptr;
    // From here the stream owns the descriptor, and fclose will close it. If fdopen fails,
    // ownership stays here, hence the close below.
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        error = reason(path, std::strerror(errno));
        ::close(fd);
    }
    return file;
}

} // namespace eng
