#pragma once
// The tavrune command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::optional<double> dt;
    std::optional<float> timeScale;
    std::string scene = "Menu";
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> input;
    std::optional<std::string> replay;
    std::optional<uint64_t> bot;
    std::string botPolicy = "random";  // "random" or "lookahead"
    bool dumpState = false;
    bool logFile = false;
    bool verbose = false;
};

enum class ParseResult { Run, Help, Error };

// Reads the arguments after the program name; on Error, `error` is a one-line message.
ParseResult parseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

extern const char* const kUsage;

// Says `message` on stderr in one line, "tavrune: MESSAGE", and returns `code`, the exit code.
int exitWith(int code, const std::string& message);
