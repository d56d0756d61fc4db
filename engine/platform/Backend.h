#pragma once
// The only boundary between the engine and the machine. The SDL backend opens a window,
// draws, plays sound and reads fingers, mouse and keyboard; the headless backend does none
// of that and feeds scripted input at a fixed frame time. Nothing outside
// engine/platform/sdl/ includes SDL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundOutput.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Backend : public SoundOutput {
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

    // Whether the last present() had nothing new to show and so drew nothing: a still screen,
    // whose spare time the engine spends reading ahead what later scenes are built from.
    virtual bool lastPresentStill() const { return false; }

    // Waits so that frames come no faster than asked. vSyncCount > 0 waits for the display
    // refresh; targetFrameRate > 0 caps the rate. Both may be set; the slower one wins.
    virtual void pace(int vSyncCount, int targetFrameRate) = 0;

    // Sound: see SoundOutput.

    // Opens a web address in the system browser.
    virtual void openUrl(const std::string& url) = 0;

    // The per-user data directory when none was given on the command line.
    virtual std::string defaultDataDir() = 0;
};

} // namespace eng
