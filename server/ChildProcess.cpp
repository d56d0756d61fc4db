/*
 * Starts a program with posix_spawn and polls it until it ends or its time is up. The argument and
 * environment strings are laid out first as null-terminated pointer arrays, then the child's files
 * and process group are set, and then the wait loop reaps it. The result tells apart a child that
 * never started, one that was killed for time and one that exited.
 */
#include "server/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace boards {

ChildResult runChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                     const std::string& stdoutPath, const std::string& stderrPath, double maxSeconds) {
    // The pointers refer into `argv`, which must hold at least the program. posix_spawn does not
    // search PATH, so argv[0] has to be a path.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        // Compares the name with its '=', so "TMPDIR=/x" replaces TMPDIR but leaves a variable
        // such as TMPDIR2 alone.
        for (const std::string& x : extraEnv)
            if (std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
        if (!replaced) envText.emplace_back(*e);
    }
    envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> env;
    // Taken only once `envText` is complete, since growing it would move the strings and leave
    // these pointers dangling.
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Its own process group, so that a kill reaches anything it started too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    ChildResult out;
    const int spawned = posix_spawn(&pid, args[0], &files, &attr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) return out;
    out.started = true;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    int status = 0;
    // Polls after 1, 2, 4, 8 and 16 ms, then every 20 ms: short runs return quickly and long ones
    // cost little.
    for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(20))) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return out;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The negative pid addresses the whole group. The waitpid after it collects the killed
            // child, which would otherwise remain a zombie.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            out.timedOut = true;
            return out;
        }
        std::this_thread::sleep_for(pause);
    }
    // A child ended by a signal keeps exitCode -1, with timedOut false.
    if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    return out;
}

} // namespace boards
