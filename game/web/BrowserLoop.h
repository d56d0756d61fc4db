#pragma once
// The game in a web page: the browser owns the loop and calls one frame at a time, so the
// session's step (Session::step) is handed to it instead of the program's `while` loop. A
// session there is never exited, so its recording is kept at the end of every run and when
// the page goes away.
#include <functional>

namespace eng {
class Engine;
}

struct BrowserSession {
    eng::Engine* engine = nullptr;
    std::function<void()> frame;           // the session's next frame
    std::function<void()> keepRecording;   // stores the session's recording as it is now
};

// Hands the frames to the browser and returns to it without unwinding the caller. What the
// session plays must not live on the caller's stack: the page's callbacks reuse it, so
// `frame` owns (or points into the heap at) everything it needs. Only in the web build.
[[noreturn]] void runInBrowser(BrowserSession session);
