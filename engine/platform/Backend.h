#pragma once
// The only boundary between the engine and the machine. The SDL backend opens a window,
// draws, plays sound and reads fingers, mouse and keyboard; the headless backend does none
// of that and feeds scripted input at a fixed frame time. Nothing outside
// engine/platform/sdl/ includes SDL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

// A press or release of the pointer (finger or left mouse button) at a point, in
// reference pixels (see DrawList.h). The UI uses these to find the button under it.
struct PointerEvent {
    enum class Kind { Down, Up };
    Kind kind = Kind::Down;
    Vec2 position;
};

// What the backend saw since the previous frame.
struct InputSample {
    int touchCount = 0;       // fingers on the screen now (the space bar counts as one)
    bool mouseLeft = false;   // left mouse button held now
    std::vector<PointerEvent> pointer;   // in the order they happened
    std::vector<std::string> clicks;     // scripted "click NAME" for this frame
    bool quit = false;        // the window was closed
    // The window has the player's attention: it has focus and is not minimised (on a phone,
    // the app is in the foreground).
    bool focused = true;
    // Presses of the back key since the previous frame: Escape, or a phone's back button.
    int backPresses = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // True when it draws and plays sound; the engine skips building a draw list otherwise.
    virtual bool presents() const = 0;

    // Real seconds that passed since the previous call (fixed in headless), not counting time
    // spent without focus: 0 while the window has none, so the game's time stands still while
    // the player is away and their return does not arrive as one long frame.
    virtual double frameSeconds() = 0;

    // Gathers input for frame number `frame` (0 for the first frame).
    virtual void pollInput(uint64_t frame, InputSample& out) = 0;

    // Draws one frame and shows it.
    virtual void present(const DrawList& list) = 0;

    // Waits so that frames come no faster than asked. vSyncCount > 0 waits for the display
    // refresh; targetFrameRate > 0 caps the rate. Both may be set; the slower one wins.
    virtual void pace(int vSyncCount, int targetFrameRate) = 0;

    // Sound. A voice is one playing instance of a clip; ids are never reused.
    virtual uint64_t playSound(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stopSound(uint64_t voice) = 0;
    virtual void setSoundVolume(uint64_t voice, float volume) = 0;  // 0..1 linear
    virtual bool soundPlaying(uint64_t voice) = 0;
    // Holds a voice where it is, or lets it go on from there. A backend that cannot pause
    // leaves the voice playing.
    virtual void pauseSound(uint64_t /*voice*/, bool /*paused*/) {}

    // Opens a web address in the system browser.
    virtual void openUrl(const std::string& url) = 0;

    // The per-user data directory when none was given on the command line.
    virtual std::string defaultDataDir() = 0;
};

} // namespace eng
