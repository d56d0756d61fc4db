// What a game lends its engine: objects by type, and hooks that run at the start of each
// frame, before any start or update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/TestEngine.h"

namespace {

struct Lent {
    int value = 0;
};
struct Other {};

// Writes to a shared list when it starts and updates.
struct Recorder : eng::Component {
    void start() override { trace->push_back("start"); }
    void update() override { trace->push_back("update"); }
    std::vector<std::string>* trace = nullptr;
};

TEST(Hosted, LendsOneObjectPerTypeUntilWithdrawn) {
    test::TestEngine t;
    Lent a, b;
    EXPECT_EQ(t.engine.hosted().get<Lent>(), nullptr);
    t.engine.hosted().provide(&a);
    t.engine.hosted().provide(&b);
    EXPECT_EQ(t.engine.hosted().get<Lent>(), &b);
    EXPECT_EQ(t.engine.hosted().get<Other>(), nullptr);
    t.engine.hosted().provide<Lent>(nullptr);
    EXPECT_EQ(t.engine.hosted().get<Lent>(), nullptr);
}

TEST(Hosted, FrameHooksRunOncePerFrameBeforeStartsAndUpdates) {
    test::TestEngine t;
    std::vector<std::string> trace;
    t.engine.hosted().addFrameHook([&] { trace.push_back("hook"); });
    t.engine.createObject("R")->addComponent<Recorder>()->trace = &trace;
    t.run(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"hook", "start", "update", "hook", "update"}));
}

TEST(Hosted, HooksAddedOrRemovedWhileRunningTakeEffectSafely) {
    test::TestEngine t;
    eng::Hosted& h = t.engine.hosted();
    std::vector<std::string> trace;
    int second = 0;
    int first = h.addFrameHook([&] {
        trace.push_back("first");
        h.removeFrameHook(first);  // itself, while it runs
        h.removeFrameHook(second);
        h.addFrameHook([&] { trace.push_back("added"); });
    });
    second = h.addFrameHook([&] { trace.push_back("second"); });
    t.run(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "added", "added"}));
}

} // namespace
