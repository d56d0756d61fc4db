#pragma once
// No window, no sound device: a fixed frame time and scripted input. Tests, bots and
// benchmarks run on it. Sounds and opened links are recorded so tests can read them.
#include <cstdint>
#include <string>
#include <unordered_map>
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
    // The volume of a voice still playing; 0 once it has ended or was stopped.
    float soundVolume(uint64_t voice) const;
    bool soundPaused(uint64_t voice) const;
    // Seconds into its clip that the voice has played (wrapped for a loop); paused time and
    // frames without focus do not count.
    double soundPosition(uint64_t voice) const;
    // The sounds played, oldest first: all of them in a test's short session, and at least
    // the newest kPlayedSoundsKept in a long one, so a bot playing for days stays flat.
    const std::vector<PlayedSound>& playedSounds() const { return played_; }
    static constexpr size_t kPlayedSoundsKept = 4096;
    // Voices the backend still tracks: those playing, and ended ones not yet swept.
    size_t voicesTracked() const { return voices_.size(); }

    void openUrl(const std::string& url) override { urls_.push_back(url); }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    std::string defaultDataDir() override { return "tavrune-data"; }

private:
    struct Voice {
        double seconds;
        double startedAt;
        float volume;
        bool loop;
        double pausedAt = -1;  // the clock when it was paused; -1 while it plays
        double heldFor = 0;    // seconds spent paused before
    };
    double played(const Voice& v) const;
    bool ended(const Voice& v) const { return !v.loop && played(v) >= v.seconds; }

    double dt_;
    double clock_ = 0;
    bool finger_ = false;
    bool mouse_ = false;
    bool focused_ = true;
    int backPresses_ = 0;
    std::vector<PointerEvent> pointer_;
    InputScript script_;
    // Playing voices by id. An ended voice is dropped when it is next looked up, or in a sweep
    // once the table has doubled since the last one, so a session's cost stays flat.
    std::unordered_map<uint64_t, Voice> voices_;
    size_t sweepAt_ = 64;
    std::vector<PlayedSound> played_;
    std::vector<std::string> urls_;
    uint64_t nextVoice_ = 1;
    uint64_t frame_ = 0;
};

} // namespace eng
