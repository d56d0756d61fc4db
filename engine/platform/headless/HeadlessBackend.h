#pragma once
// No window, no sound device: a fixed frame time and scripted input. Tests, bots and
// benchmarks run on it. Sounds and opened links are recorded so tests can read them.
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/headless/InputScript.h"

namespace eng {

class HeadlessBackend : public Backend {
public:
    struct PlayedSound {
        std::string clip;
        float volume;
        bool loop;
        double startedAt;  // headless seconds
        uint64_t frame;    // the frame whose input was polled last when it started
    };

    explicit HeadlessBackend(double frameSeconds = 1.0 / 30.0) : dt_(frameSeconds) {}

    InputScript& script() { return script_; }
    // Direct control for tests: the finger stays down until lifted.
    void setFinger(bool down) { finger_ = down; }
    void setMouse(bool held) { mouse_ = held; }
    // The window loses or regains focus from the next poll on.
    void setFocused(bool focused) { focused_ = focused; }
    // A press of the back key, seen by the next poll.
    void pressBack() { ++backPresses_; }
    void pushPointer(PointerEvent e) { pointer_.push_back(e); }

    bool presents() const override { return false; }
    double frameSeconds() override;
    void pollInput(uint64_t frame, InputSample& out) override;
    void present(const DrawList&) override {}
    void pace(int, int) override {}

    uint64_t playSound(const AudioClip& clip, float volume, bool loop) override;
    void stopSound(uint64_t voice) override;
    void setSoundVolume(uint64_t voice, float volume) override;
    bool soundPlaying(uint64_t voice) override;
    void pauseSound(uint64_t voice, bool paused) override;
    float soundVolume(uint64_t voice) const;
    bool soundPaused(uint64_t voice) const;
    // Seconds into its clip that the voice has played (wrapped for a loop); paused time and
    // frames without focus do not count.
    double soundPosition(uint64_t voice) const;
    const std::vector<PlayedSound>& playedSounds() const { return played_; }

    void openUrl(const std::string& url) override { urls_.push_back(url); }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    std::string defaultDataDir() override { return "tavrune-data"; }

private:
    struct Voice {
        uint64_t id;
        double seconds;
        double startedAt;
        float volume;
        bool loop;
        bool stopped;
        double pausedAt = -1;  // the clock when it was paused; -1 while it plays
        double heldFor = 0;    // seconds spent paused before
    };
    double played(const Voice& v) const;
    const Voice* voice(uint64_t id) const;

    double dt_;
    double clock_ = 0;
    bool finger_ = false;
    bool mouse_ = false;
    bool focused_ = true;
    int backPresses_ = 0;
    std::vector<PointerEvent> pointer_;
    InputScript script_;
    std::vector<Voice> voices_;
    std::vector<PlayedSound> played_;
    std::vector<std::string> urls_;
    uint64_t nextVoice_ = 1;
    uint64_t frame_ = 0;
};

} // namespace eng
