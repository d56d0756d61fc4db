#pragma once
// What a window shows, so that a frame which would show the same is not drawn again. On a
// menu or the pause screen nothing moves for seconds at a time, and drawing and presenting
// the same picture at the frame rate is most of what the game costs there (on a phone, its
// battery). The game's logic still runs every frame; a frame whose draw list differs in any
// item (a countdown's text, a particle, a tween) is drawn as usual.
//
// An unfocused or minimised window draws nothing at all. A window that lost its picture
// (exposed, resized, its renderer reset) draws its next frame whatever it holds.
#include "engine/render/DrawList.h"

namespace eng {

class ShownFrame {
public:
    // After a frame that was not drawn, the backend waits for input this long at most before
    // the next frame: the logic's clock still turns (a coroutine's wait, a countdown) and
    // stays under the 0.1 s cap on a frame's length, so game time keeps up with real time.
    static constexpr double kIdleWaitSeconds = 1.0 / 12.0;
    // Without focus the game's time stands still, so only input can change anything.
    static constexpr double kUnfocusedWaitSeconds = 0.5;

    // Whether `list` must be drawn; when it must, it is taken as what the window shows.
    bool needsDrawing(const DrawList& list, bool focused) {
        if (!focused && !lost_) {
            drawn_ = false;
            return false;
        }
        drawn_ = lost_ || list != shown_;
        if (drawn_) shown_ = list;
        lost_ = false;
        return drawn_;
    }
    // Whether the last frame asked about was drawn.
    bool lastDrawn() const { return drawn_; }
    // The window's picture is gone or stale: the next frame is drawn.
    void lost() { lost_ = true; }

private:
    DrawList shown_;
    bool lost_ = true;  // nothing is shown before the first frame
    bool drawn_ = false;
};

} // namespace eng
