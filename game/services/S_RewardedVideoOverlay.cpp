/*
 * Plays the looping picture and writes the countdown that it is handed. The animation keeps its
 * own clock, separate from the seconds passed to showSecondsLeft().
 */
#include "game/services/S_RewardedVideoOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void S_RewardedVideoOverlay::describe(eng::Fields& f) {
    f("Picture", Picture);
    f("Countdown", Countdown);
    f("Frames", Frames);
    f("FramesPerSecond", FramesPerSecond);
    f("Seconds", Seconds);
    f.method("SkipClicked", &S_RewardedVideoOverlay::SkipClicked);
    f.method("VideoClicked", &S_RewardedVideoOverlay::VideoClicked);
}

void S_RewardedVideoOverlay::update() {
    playing_ += time().unscaledDeltaTime();
    if (Picture && !Frames.empty()) {
        // At 6 frames per second, 1.5 seconds gives 9, and with 4 frames 9 % 4 shows frame 1.
        auto frame = static_cast<size_t>(playing_ * FramesPerSecond) % Frames.size();
        Picture->setSprite(Frames[frame]);
    }
}

void S_RewardedVideoOverlay::showSecondsLeft(double seconds) {
    // Rounded up, so 4.2 shows 5 and 0 appears only once no time is left.
    if (Countdown) Countdown->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds)))));
}
