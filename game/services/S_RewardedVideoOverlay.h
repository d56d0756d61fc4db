#pragma once
// The local ad service's "video": a full-screen overlay (template "UI_RewardedVideo") with a
// looping animation, a countdown and a skip button. It is only the view: LocalRewardedVideo
// runs the clock, reads the presses from here once per frame and destroys the overlay when
// the video ends. The animation runs on real time, so it plays while the game's time scale
// is 0.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Sprite.h"

namespace eng {
class Image;
class Text;
}

class S_RewardedVideoOverlay : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void update() override;

    // Bound to the skip button and to the picture.
    void SkipClicked() { skipPressed_ = true; }
    void VideoClicked() { ++videoClicks_; }

    // The service's side: the whole seconds left are shown; the presses are taken once.
    void showSecondsLeft(double seconds);
    bool takeSkip() { return std::exchange(skipPressed_, false); }
    int takeVideoClicks() { return std::exchange(videoClicks_, 0); }

    eng::Ref<eng::Image> Picture;
    eng::Ref<eng::Text> Countdown;
    std::vector<const eng::Sprite*> Frames;
    float FramesPerSecond = 6;
    float Seconds = 5;  // how long the video plays unless skipped

private:
    double playing_ = 0;
    bool skipPressed_ = false;
    int videoClicks_ = 0;
};
