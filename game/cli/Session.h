#pragma once
// One session of the game as `tavrune` plays it: set up from the command line's options, then
// one frame per step() until it is over, then finish(). The program's own loop steps it to the
// end (runSession); a host that owns the loop, a web page, calls step() from its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/cli/CommandLine.h"

namespace eng {
class Backend;
class Engine;
}

// The window a session opens when it is not headless. `open` throws with the reason when it
// cannot; `showError` puts a failure before the first frame in a message box as well as on
// stderr. Without `open` the build has no window.
struct WindowOpener {
    std::function<std::unique_ptr<eng::Backend>()> open;
    std::function<void(const std::string&)> showError;
};

class Session {
public:
    explicit Session(Options options, WindowOpener window = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Everything up to the first scene: the recording to play back, the backend, the data
    // directory held, the engine, the services, the game's types, the save bound and loaded,
    // the recording begun, the first scene booted and the bot attached. The exit code when
    // the session cannot start, its one line said on stderr.
    std::optional<int> start();

    // Runs the next frame and checks it. False once the session is over and finish() is due:
    // with no frame run when its frames are done or its window was closed, and after the frame
    // in which a bot check failed.
    bool step();

    // Ends the session (once, after start() succeeded): the state it ended in taken, the score
    // reports still on their way written, the recording closed; then the bot's tally, the
    // state dump and the playback's verdict. Returns the exit code.
    int finish();

    // The game being played (after start() succeeded).
    eng::Engine& engine();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    bool bound_ = false;  // the save module is bound to this session's data directory
};

// The program's session: started, stepped to its end, finished. Returns the exit code. In the
// web build a windowed session that no bot plays is handed to the page instead, which steps
// it from then on; the call does not return.
int runSession(const Options& options, const WindowOpener& window);
