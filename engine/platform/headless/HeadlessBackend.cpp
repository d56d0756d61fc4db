#include "engine/platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {

double HeadlessBackend::frameSeconds() {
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
    out.touchCount = finger_ || tap ? 1 : 0;
    out.mouseLeft = mouse_;
    out.focused = focused_;
    out.backPresses = backPresses_;
    backPresses_ = 0;
    out.pointer.insert(out.pointer.end(), pointer_.begin(), pointer_.end());
    pointer_.clear();
}

uint64_t HeadlessBackend::playSound(const AudioClip& clip, float volume, bool loop) {
    uint64_t id = nextVoice_++;
    voices_.push_back({id, clip.seconds, clock_, volume, loop, false});
    played_.push_back({clip.path, volume, loop, clock_, frame_});
    return id;
}

const HeadlessBackend::Voice* HeadlessBackend::voice(uint64_t id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void HeadlessBackend::stopSound(uint64_t id) {
    for (Voice& v : voices_)
        if (v.id == id) v.stopped = true;
}

void HeadlessBackend::setSoundVolume(uint64_t id, float volume) {
    for (Voice& v : voices_)
        if (v.id == id) v.volume = volume;
}

double HeadlessBackend::played(const Voice& v) const {
    const double until = v.pausedAt >= 0 ? v.pausedAt : clock_;
    return until - v.startedAt - v.heldFor;
}

bool HeadlessBackend::soundPlaying(uint64_t id) {
    const Voice* v = voice(id);
    return v && !v->stopped && (v->loop || played(*v) < v->seconds);
}

void HeadlessBackend::pauseSound(uint64_t id, bool paused) {
    for (Voice& v : voices_) {
        if (v.id != id || v.stopped) continue;
        if (paused && v.pausedAt < 0) {
            v.pausedAt = clock_;
        } else if (!paused && v.pausedAt >= 0) {
            v.heldFor += clock_ - v.pausedAt;
            v.pausedAt = -1;
        }
    }
}

bool HeadlessBackend::soundPaused(uint64_t id) const {
    const Voice* v = voice(id);
    return v && !v->stopped && v->pausedAt >= 0;
}

double HeadlessBackend::soundPosition(uint64_t id) const {
    const Voice* v = voice(id);
    if (!v || v->seconds <= 0) return 0;
    const double t = played(*v);
    return v->loop ? std::fmod(t, v->seconds) : std::min(t, v->seconds);
}

float HeadlessBackend::soundVolume(uint64_t id) const {
    const Voice* v = voice(id);
    return v ? v->volume : 0;
}

} // namespace eng
