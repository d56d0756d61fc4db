// The first-frame byte a benchmark waits for goes to a pipe only, and only once: a descriptor
// number that names a socket or a file (once the display's socket took a closed number) must
// get nothing, or the stream behind it is corrupted.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/Program.h"

extern char** environ;

namespace {

// Runs the game headless for five frames with `fd` inherited as descriptor 3 (or with 3
// closed when fd < 0) and TAVRUNE_FIRST_FRAME_FD=3; returns its exit code.
int runWithDescriptor3(const test::TempDir& dir, int fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fd >= 0) posix_spawn_file_actions_adddup2(&actions, fd, 3);
    else posix_spawn_file_actions_addclose(&actions, 3);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("TAVRUNE_FIRST_FRAME_FD=3");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string binary = TAVRUNE_BINARY, data = (dir.path() / "data").string();
    std::vector<char*> argv{binary.data(), const_cast<char*>("--headless"), const_cast<char*>("--frames"),
                            const_cast<char*>("5"), const_cast<char*>("--data-dir"), data.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string drain(int fd) {
    fcntl(fd, F_SETFL, O_NONBLOCK);
    std::string got;
    char buffer[64];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    return got;
}

TEST(FirstFrameSignal, OnlyAPipeGetsTheByteAndOnlyOnce) {
    struct Case {
        const char* what;
        // Makes the descriptor the game inherits and the one the test reads back.
        std::function<void(int& given, int& readBack, const test::TempDir&)> make;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a pipe",
         [](int& given, int& readBack, const test::TempDir&) {
             int fds[2];
             ASSERT_EQ(pipe(fds), 0);
             readBack = fds[0], given = fds[1];
         },
         "1"},
        {"a socket",
         [](int& given, int& readBack, const test::TempDir&) {
             int fds[2];
             ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
             readBack = fds[0], given = fds[1];
         },
         ""},
        {"a regular file",
         [](int& given, int& readBack, const test::TempDir& dir) {
             std::string path = (dir.path() / "hook").string();
             given = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             readBack = open(path.c_str(), O_RDONLY);
         },
         ""},
        {"a closed descriptor", [](int& given, int& readBack, const test::TempDir&) { given = readBack = -1; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        int given = -1, readBack = -1;
        c.make(given, readBack, dir);
        EXPECT_EQ(runWithDescriptor3(dir, given), 0);
        if (given >= 0) close(given);
        if (readBack >= 0) {
            EXPECT_EQ(drain(readBack), c.expected);
            close(readBack);
        }
    }
}

} // namespace
