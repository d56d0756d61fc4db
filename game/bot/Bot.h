#pragma once
// A player made of code, for soak runs and for watching the game play itself (`--bot SEED`).
// From the menu it presses random buttons, the play button most often, so it starts runs,
// toggles pro mode and the switches, buys and claims when it can and goes round the menus; on
// revive screens it pays, watches the video or skips, whichever button it lands on, and it
// sometimes waits a video out. In a run it presses at random for random lengths, and now and
// then presses back to pause. Buttons are pressed with the pointer at their place on the
// screen, as a finger would, so a panel drawn over a button shields it from the bot too.
// Buttons that open outside links are left alone.
//
// It also checks the game after every frame (see Bot::check) and counts what it did, so a
// soak run can say what was covered.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/replay/ReplayBackends.h"

namespace eng {
class Engine;
}

class Bot {
public:
    Bot(eng::Engine& engine, uint64_t seed) : engine_(engine), random_(seed) {}

    // This frame's input, replacing what the real backend saw (a window's close still counts).
    void decide(eng::InputSample& out);

    // The invariants, after the frame just run: PlayerSpeed 0 or 10; coinPrice 50 times a power
    // of two, or saturated; at most three rooms and a bounded number of objects and bodies;
    // every 30 frames, a save that loads. Returns what broke, empty when nothing did.
    std::vector<std::string> check();

    // How many times it did each thing ("run", "press", "click PlayButton", "pause", and
    // "scene NAME" for each time it arrived in a scene).
    const std::map<std::string, long>& tally() const { return tally_; }
    // The tally on one line: "click PlayButton 12, press 340, run 12".
    std::string summary() const;

private:
    bool running() const;
    void pressSomeButton(eng::InputSample& out);

    eng::Engine& engine_;
    std::mt19937_64 random_;
    int hold_ = 0;   // frames the touch stays down
    int wait_ = 0;   // frames before the next press of a button
    bool wasRunning_ = false;
    std::string scene_;
    uint64_t checks_ = 0;
    std::map<std::string, long> tally_;
};

// Stands in front of the real backend and hands the engine the bot's input.
class BotBackend : public eng::ForwardingBackend {
public:
    explicit BotBackend(eng::Backend& inner) : ForwardingBackend(inner) {}
    // The bot plays from the next frame on; before that, no input at all.
    void attach(Bot& bot) { bot_ = &bot; }
    void pollInput(uint64_t frame, eng::InputSample& out) override;

private:
    Bot* bot_ = nullptr;
};
