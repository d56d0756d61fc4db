#pragma once
// The windowed backend: one resizable window with the reference area letterboxed inside it,
// sprites, rects and text drawn with SDL's renderer, sound through SDL_mixer, fingers, the
// left mouse button and the space bar read as touches. It owns SDL for the whole process:
// make one at a time. This header keeps SDL's own headers out of whoever includes it.
//
// It asks the renderer for as little as gives the same picture, since on a machine without
// a GPU (Mesa's llvmpipe, SDL's software renderer) shading pixels is nearly all a frame
// costs: images with no see-through pixel, and rects of full alpha, are drawn without
// blending; what an opaque draw later in the frame paints over is not shaded first (the
// backdrop under the floor, the clear colour under the backdrop; see CoverBands.h). The
// accelerated renderer stays the first choice: on a real GPU all of this is simply cheaper.
//
// Construction throws std::runtime_error (with SDL's reason) when the window, the renderer
// or the font cannot be had. A missing sound device is not an error: sound goes silent and
// it says so once on stderr. Missing image or sound files draw or play nothing, said once.
#include <memory>
#include <string>

#include "engine/platform/Backend.h"

namespace eng {

struct SdlBackendOptions {
    std::string title = "Tavrune";
    std::string fontFile;  // a TrueType font; the one font for all text
    bool audio = true;     // false never opens a sound device
};

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(const SdlBackendOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool presents() const override { return true; }
    double frameSeconds() override;
    // Touches are fingers down now plus the held space bar. A press that begins and ends
    // between two polls still counts as held for one poll, so a quick tap is never lost.
    void pollInput(uint64_t frame, InputSample& out) override;
    void present(const DrawList& list) override;
    bool lastPresentStill() const override;
    void pace(int vSyncCount, int targetFrameRate) override;
    // The next present() also writes what it drew, before showing it, to `pngFile`: a check
    // that a drawing change leaves the picture as it was. A file that cannot be written is
    // said on stderr and the frame is shown all the same.
    void captureNextFrame(const std::string& pngFile);

    uint64_t playSound(const AudioClip& clip, float volume, bool loop) override;
    void stopSound(uint64_t voice) override;
    void setSoundVolume(uint64_t voice, float volume) override;
    bool soundPlaying(uint64_t voice) override;
    void pauseSound(uint64_t voice, bool paused) override;

    void openUrl(const std::string& url) override;
    // SDL's per-user directory for Tavrune, created if missing; no trailing separator.
    std::string defaultDataDir() override { return userDataDir(); }
    // The same, without a window: SDL needs no set-up to name it.
    static std::string userDataDir();
    // A message box for what stops the game before its window opens; nothing without a display.
    static void showError(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
