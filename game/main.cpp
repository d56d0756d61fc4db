// The tavrune command: a window to play in, or a headless run for tests and bots, or one of
// the subcommands that read the data directory or the rooms.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessBackend.h"
#include "game/cli/CommandLine.h"
#include "game/cli/RoomsCommand.h"
#include "game/cli/SaveCommand.h"
#include "game/cli/ScoresCommand.h"
#include "game/cli/Session.h"
#ifdef TAVRUNE_HAS_SDL
#include "engine/platform/sdl/SdlBackend.h"
#endif

namespace {
#ifdef TAVRUNE_HAS_SDL
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

// Handed to the subcommands as a function rather than a finished path. Without SDL a temporary
// headless backend supplies the directory.
std::string userDataDir() {
#ifdef TAVRUNE_HAS_SDL
    return eng::SdlBackend::userDataDir();
#else
    return eng::HeadlessBackend().defaultDataDir();
#endif
}

// The lambda puts off opening the window until Session::start() calls it, so subcommands and
// headless runs open none. Without SDL both functions are empty, and a session that is not
// headless ends with exit code 1.
WindowOpener window() {
#ifdef TAVRUNE_HAS_SDL
    return {[]() -> std::unique_ptr<eng::Backend> {
                return std::make_unique<eng::SdlBackend>(eng::SdlBackendOptions{"Tavrune", kFont, true});
            },
            [](const std::string& why) { eng::SdlBackend::showError(why); }};
#else
    return {};
#endif
}
} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Each subcommand returns nothing when the arguments are not its own, so the first one with a
    // code ends the program. They come before parseCommandLine, which sees only what they
    // declined.
    if (std::optional<int> code = runSaveCommand(args, userDataDir)) return *code;
    if (std::optional<int> code = runRoomsCommand(args)) return *code;
    if (std::optional<int> code = runScoresCommand(args, userDataDir)) return *code;
    Options options;
    std::string error;
    switch (parseCommandLine(args, options, error)) {
    case ParseResult::Help: std::fputs(kUsage, stdout); return 0;
    case ParseResult::Error: return exitWith(2, error);
    case ParseResult::Run: break;
    }
    return runSession(options, window());
}
