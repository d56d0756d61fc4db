#pragma once
// Two backends that stand in front of a real one (a window or headless) and pass drawing,
// sound, pacing and links through to it untouched.
//
// RecordingBackend writes down, frame by frame, the frame time and input the real backend
// hands the engine, as changes, into a ReplaySink: a Replay in memory, or a ReplayWriter
// that streams them to a file. ReplayBackend hands the engine a Replay's frame
// times and input instead of the real ones; the real backend is still polled, so a window
// stays responsive and closing it still ends the program.
#include "engine/platform/Backend.h"
#include "engine/platform/replay/Replay.h"

namespace eng {

// Passes everything to the backend it stands in front of.
class ForwardingBackend : public Backend {
public:
    explicit ForwardingBackend(Backend& inner) : inner_(inner) {}

    bool presents() const override { return inner_.presents(); }
    double frameSeconds() override { return inner_.frameSeconds(); }
    void pollInput(uint64_t frame, InputSample& out) override { inner_.pollInput(frame, out); }
    void present(const DrawList& list) override { inner_.present(list); }
    bool lastPresentStill() const override { return inner_.lastPresentStill(); }
    void pace(int vSyncCount, int targetFrameRate) override { inner_.pace(vSyncCount, targetFrameRate); }
    uint64_t playSound(const AudioClip& clip, float volume, bool loop) override { return inner_.playSound(clip, volume, loop); }
    void stopSound(uint64_t voice) override { inner_.stopSound(voice); }
    void setSoundVolume(uint64_t voice, float volume) override { inner_.setSoundVolume(voice, volume); }
    void pauseSound(uint64_t voice, bool paused) override { inner_.pauseSound(voice, paused); }
    bool soundPlaying(uint64_t voice) override { return inner_.soundPlaying(voice); }
    void openUrl(const std::string& url) override { inner_.openUrl(url); }
    std::string defaultDataDir() override { return inner_.defaultDataDir(); }

protected:
    Backend& inner_;
};

// Where a recording goes, event by event, frame by frame.
class ReplaySink {
public:
    virtual ~ReplaySink() = default;
    virtual void add(Replay::Event event) = 0;
    // Frame `frames` - 1 is complete; `seconds` is its time.
    virtual void frameDone(uint64_t frames, double seconds) = 0;
};

// A sink that keeps the whole recording in a Replay.
class ReplayCollector : public ReplaySink {
public:
    explicit ReplayCollector(Replay& out) : out_(out) {}
    void add(Replay::Event event) override { out_.events.push_back(std::move(event)); }
    void frameDone(uint64_t frames, double) override { out_.frames = frames; }

private:
    Replay& out_;
};

class RecordingBackend : public ForwardingBackend {
public:
    RecordingBackend(Backend& inner, Replay& out) : ForwardingBackend(inner), collector_(out), out_(collector_) {}
    RecordingBackend(Backend& inner, ReplaySink& out) : ForwardingBackend(inner), collector_(unused_), out_(out) {}

    double frameSeconds() override;
    void pollInput(uint64_t frame, InputSample& out) override;

private:
    Replay unused_;
    ReplayCollector collector_;
    ReplaySink& out_;
    double pendingSeconds_ = 0;
    // What the replay says now; the first frame writes every level.
    bool started_ = false;
    double seconds_ = 0;
    int touches_ = 0;
    bool mouse_ = false;
    bool focused_ = true;
};

class ReplayBackend : public ForwardingBackend {
public:
    // `replay` must outlive the backend.
    ReplayBackend(Backend& inner, const Replay& replay) : ForwardingBackend(inner), replay_(replay) {}

    double frameSeconds() override;
    void pollInput(uint64_t frame, InputSample& out) override;

private:
    const Replay& replay_;
    size_t next_ = 0;       // the first event not yet played
    uint64_t frame_ = 0;    // the frame frameSeconds() was last asked for
    double seconds_ = 0;
    InputSample sample_;    // the levels, and this frame's events
    InputSample scratch_;
};

} // namespace eng
