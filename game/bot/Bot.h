#pragma once
// A player made of code, for soak runs and for watching the game play itself (`--bot SEED`).
// From the menu it presses random buttons, the play button most often, so it starts runs,
// toggles pro mode and the switches, buys and claims when it can and goes round the menus; on
// revive screens it pays, watches the video or skips, whichever button it lands on, and it
// sometimes waits a video out. Buttons are pressed with the pointer at their place on the
// screen, as a finger would, so a panel drawn over a button shields it from the bot too.
// Buttons that open outside links are left alone. In a run, now and then, it presses back
// to pause.
//
// In a run it plays by one of two policies: Random presses at random for random lengths;
// LookAhead looks at the course ahead through the physics world and presses when it sees a
// death coming that a press avoids (see LookAhead.h), and otherwise makes a rare random press
// that it sees is safe, so it still covers what presses do.
//
// It also checks the game after every frame (see Bot::check) and counts what it did, so a
// soak run can say what was covered. Each stretch of running that ends (a death, a pause, a
// portal, the end of the session) is written to the log at info level as
// "bot: Scene_G: 412 frames, 137 units, ended by a death".
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/platform/replay/ReplayBackends.h"

namespace eng {
class Engine;
}

enum class BotPolicy { Random, LookAhead };

class Bot {
public:
    Bot(eng::Engine& engine, uint64_t seed, BotPolicy policy = BotPolicy::Random)
        : engine_(engine), random_(seed), policy_(policy) {}

    // This frame's input, replacing what the real backend saw (a window's close still counts).
    void decide(eng::InputSample& out);

    // The invariants, after the frame just run: PlayerSpeed 0 or 10; coinPrice 50 times a power
    // of two, or saturated; at most three rooms and a bounded number of objects and bodies;
    // every 30 frames, a save that loads. The run's states: at most one revive screen, and
    // while one is open the run frozen (time scale 0, PlayerSpeed 0, the character still);
    // while a pause menu is open PlayerSpeed 0 and the score unchanged from one frame to the
    // next; a tap that a button took reaching neither the world's touch
    // nor the switch cubes. Returns what broke, empty when nothing did.
    std::vector<std::string> check();

    // How many times it did each thing: "run" (a run started: the first running of the session,
    // or the first after the menu), "continue" (running again after a revive or a pause),
    // "portal" (running on in another mode's scene: the same run), "death", "press" (a touch
    // going down in a run), "dodge" (a look-ahead press made because not pressing dies sooner),
    // "pause", "click NAME" and "scene NAME" for each time it arrived in a scene.
    const std::map<std::string, long>& tally() const { return tally_; }
    // The tally on one line: "click PlayButton 12, press 340, run 12".
    std::string summary() const;
    // Closes the stretch of running still open at the end of the session (its log line).
    void finish();

private:
    bool running() const;
    void pressSomeButton(eng::InputSample& out);
    // The touch for this frame of a run.
    bool randomTouch();
    bool lookAheadTouch();
    // Counts a start of running and begins a stretch; ends the stretch, saying why.
    void beginStretch(const std::string& scene);
    void endStretch(const std::string& why);
    // Every switch cube that is set up, with its state.
    std::vector<std::pair<eng::ObjectRef, bool>> cubeStates() const;
    void checkRunStates(std::vector<std::string>& broken, const std::string& at);

    eng::Engine& engine_;
    std::mt19937_64 random_;
    BotPolicy policy_;
    int hold_ = 0;   // frames the touch stays down
    int wait_ = 0;   // frames before the next press of a button
    bool touched_ = false;  // the touch of the previous frame
    bool wasRunning_ = false;
    bool sawMenu_ = true;  // the menu was shown since running last stopped: the next running is a new run
    std::string stopped_;  // why running last stopped
    std::string scene_;
    std::string stretchScene_;
    long stretchFrames_ = 0;
    double stretchUnits_ = 0;
    uint64_t checks_ = 0;
    bool pressedButton_ = false;  // this frame's tap was aimed at a button
    std::vector<std::pair<eng::ObjectRef, bool>> cubesBeforeTap_;
    // The run as the previous check saw it while a pause menu or a revive screen was open.
    struct Frozen {
        std::string scene;
        int score = 0;
        eng::Vec3 at;
    };
    std::optional<Frozen> paused_, dead_;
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
