// Coroutine waits count game seconds, never end while time stands still, and stop with the
// object that started them.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {
struct Waiter : Component {
    float seconds = 1;
    bool done = false;
    void start() override { startCoroutine(wait()); }
    Coroutine wait() {
        co_await WaitForSeconds(seconds);
        done = true;
    }
};

int framesUntilDone(test::TestEngine& t, Waiter& w, int limit) {
    for (int i = 1; i <= limit; ++i) {
        t.run(1);
        if (w.done) return i;
    }
    return -1;
}
} // namespace

TEST(Coroutine, WaitsCountGameSeconds) {
    struct Case {
        float timeScale;
        int frames;  // at 1/30 s a frame
    } cases[] = {{1, 30}, {2, 15}, {0.5f, 60}};
    for (const Case& c : cases) {
        test::TestEngine t;
        t.engine.time().setTimeScale(c.timeScale);
        auto* w = t.engine.addComponent<Waiter>(*t.engine.createObject("W"));
        // The wait starts in the first frame's start(); it ends in the frame whose game time
        // reaches one second after that.
        EXPECT_EQ(framesUntilDone(t, *w, 200), c.frames + 1) << "time scale " << c.timeScale;
    }
}

TEST(Coroutine, AWaitNeverEndsAtTimeScaleZeroAndStopsWithItsObject) {
    test::TestEngine t;
    t.engine.time().setTimeScale(0);
    GameObject* o = t.engine.createObject("W");
    auto* w = t.engine.addComponent<Waiter>(*o);
    w->seconds = 0.1f;
    EXPECT_EQ(framesUntilDone(t, *w, 300), -1);
    t.engine.time().setTimeScale(1);
    t.engine.destroy(o->ref());
    t.run(10);  // the routine went with its object; resuming it would touch freed memory
}
