#pragma once
// Runs a program without a shell: the arguments are passed as they are, stdin is /dev/null,
// stdout and stderr go to files, and a child that outlives its bound is killed.
#include <string>
#include <vector>

namespace boards {

struct ChildResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;  // -1 when it did not exit by itself
};

// `extraEnv` entries ("NAME=value") are added to this process's environment for the child.
ChildResult runChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                     const std::string& stdoutPath, const std::string& stderrPath, double maxSeconds);

} // namespace boards
