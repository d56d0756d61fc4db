#include "engine/platform/headless/HeadlessBackend.h"

#include <utility>

namespace eng {

double HeadlessBackend::frameSeconds() {
    clock_ += dt_;
    return dt_;
}

void HeadlessBackend::pollInput(uint64_t frame, InputSample& out) {
    if (const InputScript::Frame* f = script_.at(frame)) {
        if (f->finger) finger_ = *f->finger;
        out.clicks.insert(out.clicks.end(), f->clicks.begin(), f->clicks.end());
    }
    out.touchCount = finger_ ? 1 : 0;
    out.mouseLeft = mouse_;
    out.pointer.insert(out.pointer.end(), pointer_.begin(), pointer_.end());
    pointer_.clear();
    out.focusLost = std::exchange(focusLost_, false);
    out.back = std::exchange(back_, false);
}

uint64_t HeadlessBackend::playSound(const AudioClip& clip, float volume, bool loop) {
    uint64_t id = nextVoice_++;
    voices_.push_back({id, clip.seconds, clock_, volume, loop, false});
    played_.push_back({clip.path, volume, loop, clock_});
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

bool HeadlessBackend::soundPlaying(uint64_t id) {
    const Voice* v = voice(id);
    return v && !v->stopped && (v->loop || clock_ - v->startedAt < v->seconds);
}

float HeadlessBackend::soundVolume(uint64_t id) const {
    const Voice* v = voice(id);
    return v ? v->volume : 0;
}

} // namespace eng
