#include "engine/platform/replay/ReplayBackends.h"

namespace eng {

using Kind = Replay::Event::Kind;

double RecordingBackend::frameSeconds() {
    pendingSeconds_ = inner_.frameSeconds();
    return pendingSeconds_;
}

void RecordingBackend::pollInput(uint64_t frame, InputSample& out) {
    inner_.pollInput(frame, out);
    auto add = [&](Kind kind, double number, Vec2 at = {}, std::string name = {}) {
        Replay::Event e;
        e.frame = frame;
        e.kind = kind;
        e.number = number;
        e.at = at;
        e.name = std::move(name);
        out_.add(std::move(e));
    };
    // Levels are written when they change, and all of them on the first frame. Frame times
    // are compared bit for bit: one that differs in its last digit is a different frame.
    if (!started_ || pendingSeconds_ != seconds_) add(Kind::Seconds, pendingSeconds_);
    if (!started_ || out.touchCount != touches_) add(Kind::Touch, out.touchCount);
    if (!started_ || out.mouseLeft != mouse_) add(Kind::Mouse, out.mouseLeft);
    if (!started_ || out.focused != focused_) add(Kind::Focus, out.focused);
    started_ = true;
    seconds_ = pendingSeconds_;
    touches_ = out.touchCount;
    mouse_ = out.mouseLeft;
    focused_ = out.focused;
    if (out.backPresses > 0) add(Kind::Back, out.backPresses);
    for (const std::string& name : out.clicks) add(Kind::Click, 0, {}, name);
    for (const PointerEvent& p : out.pointer)
        add(p.kind == PointerEvent::Kind::Down ? Kind::PointerDown : Kind::PointerUp, 0, p.position);
    if (out.quit) add(Kind::Quit, 0);
    out_.frameDone(frame + 1, pendingSeconds_);
}

double ReplayBackend::frameSeconds() {
    inner_.frameSeconds();
    sample_.pointer.clear();
    sample_.clicks.clear();
    sample_.backPresses = 0;
    const std::vector<Replay::Event>& events = replay_.events;
    // Events of frames already past (a caller that skipped a frame) are played late rather
    // than lost, so the levels stay right.
    for (; next_ < events.size() && events[next_].frame <= frame_; ++next_) {
        const Replay::Event& e = events[next_];
        switch (e.kind) {
        case Kind::Seconds: seconds_ = e.number; break;
        case Kind::Touch: sample_.touchCount = static_cast<int>(e.number); break;
        case Kind::Mouse: sample_.mouseLeft = e.number != 0; break;
        case Kind::Focus: sample_.focused = e.number != 0; break;
        case Kind::Back: sample_.backPresses += static_cast<int>(e.number); break;
        case Kind::Click: sample_.clicks.push_back(e.name); break;
        case Kind::PointerDown: sample_.pointer.push_back({PointerEvent::Kind::Down, e.at}); break;
        case Kind::PointerUp: sample_.pointer.push_back({PointerEvent::Kind::Up, e.at}); break;
        case Kind::Quit: sample_.quit = true; break;
        }
    }
    ++frame_;
    return seconds_;
}

void ReplayBackend::pollInput(uint64_t, InputSample& out) {
    scratch_.pointer.clear();
    scratch_.clicks.clear();
    inner_.pollInput(frame_ - 1, scratch_);
    const bool closed = scratch_.quit;
    out = sample_;
    out.quit = sample_.quit || closed;
}

} // namespace eng
