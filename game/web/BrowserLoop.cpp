#ifdef __EMSCRIPTEN__
#include "game/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/state/StateDump.h"

namespace {
BrowserSession session;
std::string lastScene;
uint64_t framesKept = 0;  // the frame count when the recording was last kept
double nextDue = 0;       // ms, when the next frame is due; 0 before the first

void keep() {
    if (session.keepRecording && session.engine->framesDone() != framesKept) {
        framesKept = session.engine->framesDone();
        session.keepRecording();
    }
}

// Frames at the rate the game asks for (30 in a run), whatever the display's: the browser
// calls at every refresh, and a refresh too early for the next frame is let pass. Due times
// advance by whole periods, so one late refresh is made up by the next; after a real stall the
// count starts afresh.
bool due() {
    const int rate = session.engine->targetFrameRate();
    const double now = emscripten_get_now();
    if (rate <= 0) return true;
    const double period = 1000.0 / rate;
    constexpr double kEarly = 4;  // ms: a refresh this close to the due time takes the frame
    if (nextDue > 0 && now < nextDue - kEarly) return false;
    nextDue = nextDue > 0 && now - nextDue < period ? nextDue + period : now + period;
    return true;
}

void frame() {
    if (!due()) return;
    const double start = emscripten_get_now();
    session.frame();
    // The page's benchmarks read each frame's cost.
    EM_ASM({ if (Module.onFrame) Module.onFrame($0); }, emscripten_get_now() - start);
    const std::string& scene = session.engine->scenes().activeSceneName();
    // Back on the menu from a run: the run is over, and so is what it recorded.
    if (scene == "Menu" && !lastScene.empty() && lastScene != "Menu" && lastScene != "Boot") keep();
    lastScene = scene;
}

void pushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    SDL_PushEvent(&e);
}
} // namespace

// Called by the page (web/shell.html).
extern "C" {
// The same JSON as --dump-state, of the game as it is now.
EMSCRIPTEN_KEEPALIVE const char* tavrune_dump_state() {
    static std::string text;
    text = session.engine ? dumpState(*session.engine) : "{}";
    return text.c_str();
}
// Where the clickable button of that name is, in reference pixels, as JSON; "null" when none.
EMSCRIPTEN_KEEPALIVE const char* tavrune_button(const char* name) {
    static std::string text;
    text = "null";
    if (!session.engine) return text.c_str();
    for (eng::GameObject* o : session.engine->allObjects()) {
        const eng::Button* b = o->getComponent<eng::Button>();
        if (o->name() != name || !b || !b->clickable()) continue;
        const eng::ScreenRect r = eng::screenRect(*o);
        text = "{\"x\":" + std::to_string(r.x) + ",\"y\":" + std::to_string(r.y) + ",\"width\":" +
               std::to_string(r.width) + ",\"height\":" + std::to_string(r.height) + "}";
        break;
    }
    return text.c_str();
}
// The text shown by the object at `path` ("UI_Leaderboard/Title": names from a parent down),
// as JSON; "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tavrune_text(const char* path) {
    static std::string text;
    text = "null";
    if (!session.engine) return text.c_str();
    std::vector<std::string> names;
    for (std::string rest = path;;) {
        const size_t slash = rest.find('/');
        names.push_back(rest.substr(0, slash));
        if (slash == std::string::npos) break;
        rest.erase(0, slash + 1);
    }
    for (eng::GameObject* o : session.engine->allObjects()) {
        const eng::Text* t = o->getComponent<eng::Text>();
        if (!t) continue;
        const eng::GameObject* at = o;
        size_t i = names.size();
        while (i > 0 && at && at->name() == names[i - 1]) {
            at = at->parent();
            --i;
        }
        if (i == 0) {
            text = nlohmann::json(t->text()).dump();
            break;
        }
    }
    return text.c_str();
}
// The browser's Back button: the phone's back key.
EMSCRIPTEN_KEEPALIVE void tavrune_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}
// The page was hidden or shown. A hidden page gets no more frames, so the game is given one
// now to see its focus go and pause.
EMSCRIPTEN_KEEPALIVE void tavrune_page_visible(int visible) {
    pushWindowEvent(visible ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
    if (!visible && session.engine) {
        session.frame();
        keep();
    }
}
}

void runInBrowser(BrowserSession s) {
    session = std::move(s);
    lastScene = session.engine->scenes().activeSceneName();
    emscripten_set_main_loop(frame, 0, 0);
    EM_ASM(if (Module.onGameStarted) Module.onGameStarted());
    emscripten_exit_with_live_runtime();
    std::abort();
}
#endif
