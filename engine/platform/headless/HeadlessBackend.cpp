/*
 * Simulates time, input and sound on one clock that moves only in frameSeconds(), by a fixed step
 * while focused. Input from the script and from the direct setters is merged in pollInput(), which
 * also sets the frame number stamped on sounds. Voices are not advanced: whether one has ended and
 * how far it has played are worked out from the clock when asked.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

double HeadlessBackend::frameSeconds() {
    // The clock stands still as well, so voices do not age without focus.
    if (!focused_) return 0;
    clock_ += dt_;
    return dt_;
}

void HeadlessBackend::pollInput(uint64_t frame, InputSample& out) {
    frame_ = frame;
    bool tap = false;
    if (const InputScript::Frame* f = script_.at(frame)) {
        if (f->finger) finger_ = *f->finger;
        tap = f->tap;
        if (f->focus) focused_ = *f->focus;
        backPresses_ += f->backPresses;
        out.clicks.insert(out.clicks.end(), f->clicks.begin(), f->clicks.end());
    }
    // A press and release both scripted for frame 5 leave finger_ false but tap true, so the count
    // is 1 at frame 5 and, with no further event, 0 at frame 6.
    out.touchCount = finger_ || tap ? 1 : 0;
    out.mouseLeft = mouse_;
    out.focused = focused_;
    out.backPresses = backPresses_;
    // Each press is handed over once; scripted and direct ones since the last poll arrive summed.
    backPresses_ = 0;
    out.pointer.insert(out.pointer.end(), pointer_.begin(), pointer_.end());
    pointer_.clear();
}

uint64_t HeadlessBackend::playSound(const AudioClip& clip, float volume, bool loop) {
    uint64_t id = nextVoice_++;
    if (voices_.size() >= sweepAt_) {
        std::erase_if(voices_, [this](const auto& entry) { return ended(entry.second); });
        // With 100 voices left after a sweep, the next comes at 200.
        sweepAt_ = std::max<size_t>(64, 2 * voices_.size());
    }
    voices_.emplace(id, Voice{clip.seconds, clock_, volume, loop});
    // Halving at twice the size keeps the newest kPlayedSoundsKept at an amortised constant cost.
    if (played_.size() >= 2 * kPlayedSoundsKept)
        played_.erase(played_.begin(), played_.end() - static_cast<std::ptrdiff_t>(kPlayedSoundsKept));
    played_.push_back({clip.path, volume, loop, clock_, frame_});
    return id;
}

void HeadlessBackend::stopSound(uint64_t id) { voices_.erase(id); }

void HeadlessBackend::setSoundVolume(uint64_t id, float volume) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = volume;
}

double HeadlessBackend::played(const Voice& v) const {
    const double until = v.pausedAt >= 0 ? v.pausedAt : clock_;
    // Started at 2, paused from 5 to 7 and read at 10, a voice has played 10 - 2 - 2 = 6 seconds.
    return until - v.startedAt - v.heldFor;
}

bool HeadlessBackend::soundPlaying(uint64_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    if (!ended(it->second)) return true;
    voices_.erase(it);
    return false;
}

void HeadlessBackend::pauseSound(uint64_t id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (paused && v.pausedAt < 0) {
        v.pausedAt = clock_;
    } else if (!paused && v.pausedAt >= 0) {
        v.heldFor += clock_ - v.pausedAt;
        v.pausedAt = -1;
    }
}

bool HeadlessBackend::soundPaused(uint64_t id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.pausedAt >= 0;
}

double HeadlessBackend::soundPosition(uint64_t id) const {
    auto it = voices_.find(id);
    // A zero length would make fmod() return NaN.
    if (it == voices_.end() || it->second.seconds <= 0) return 0;
    const Voice& v = it->second;
    const double t = played(v);
    return v.loop ? std::fmod(t, v.seconds) : std::min(t, v.seconds);
}

float HeadlessBackend::soundVolume(uint64_t id) const {
    auto it = voices_.find(id);
    return it == voices_.end() || ended(it->second) ? 0 : it->second.volume;
}

} // namespace eng
