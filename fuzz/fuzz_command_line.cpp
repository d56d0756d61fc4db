// The tavrune command line is bytes from outside too. Each input is a list of arguments
// separated by NUL bytes; the parser must run, ask for help or name what is wrong.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/cli/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) args.push_back(current);

    Options options;
    std::string error;
    switch (parseCommandLine(args, options, error)) {
    case ParseResult::Error:
        if (error.empty()) std::abort();  // a refusal always says why
        break;
    case ParseResult::Run:
        // What main() relies on once parsing succeeded: a headless run has an end, its frame
        // count given or the replay's.
        if (options.headless && !options.frames && !options.replay) std::abort();
        if (options.replay && (options.seed || options.input || options.bot)) std::abort();
        if (options.dt && !(*options.dt > 0 && *options.dt <= 1)) std::abort();
        break;
    case ParseResult::Help: break;
    }
    return 0;
}
