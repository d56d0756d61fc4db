#pragma once
// Runs the tavrune program as a user or a bot would (game tests only: TAVRUNE_BINARY names
// it), with its own data directory and its output kept in files.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

namespace test {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with exactly these arguments (as the subcommands that take no data
// directory need, `rooms`); its output goes to files in `dir`, so stdout and stderr are kept
// apart.
inline Outcome runProgram(const TempDir& dir, const std::vector<std::string>& args) {
    std::string command = quoted(TAVRUNE_BINARY);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " </dev/null >" + quoted((dir.path() / "stdout").string());
    command += " 2>" + quoted((dir.path() / "stderr").string());
    int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readFile(dir.path() / "stdout");
    o.err = readFile(dir.path() / "stderr");
    return o;
}

// Runs the program with these arguments and the data directory `dir`/data.
inline Outcome runTavrune(const TempDir& dir, std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back((dir.path() / "data").string());
    return runProgram(dir, args);
}

} // namespace test
