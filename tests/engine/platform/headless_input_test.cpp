// Scripted headless input beyond touches: the back key and the window's focus, as the
// script names them and as the game then sees them through Input.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/platform/headless/HeadlessBackend.h"

namespace {

// A malformed script and the exact message it must give. The leading number is the line in the
// script, not the frame: "7" alone on the first line reports 1.
struct ScriptError {
    const char* text;
    const char* error;
};

TEST(InputScript, BackAndFocusEventsAndTheirMistakes) {
    eng::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("3 back\n3 back\n4 focus-lost\n9 focus-gained\n9 click PauseButton\n", error)) << error;
    // Asserted because the next lines dereference the entry.
    ASSERT_TRUE(script.at(3));
    // Events for the same frame add up in one entry, as the two "3 back" lines do; frame 9
    // likewise holds both a focus change and a click.
    EXPECT_EQ(script.at(3)->backPresses, 2);
    EXPECT_FALSE(script.at(3)->focus);
    EXPECT_EQ(script.at(4)->focus, false);
    EXPECT_EQ(script.at(9)->focus, true);
    EXPECT_EQ(script.at(9)->clicks.size(), 1u);

    const ScriptError bad[] = {
        {"1 back now\n", "1: unexpected \"now\" after back"},
        {"1 focus-lost 2\n", "1: unexpected \"2\" after focus-lost"},
        {"1 focus\n", "1: unknown event \"focus\" (expected down, up, click, back, focus-lost or focus-gained)"},
        {"7\n", "1: expected an event after the frame number"},
    };
    // A fresh script for each case keeps one failed parse from affecting the next.
    for (const ScriptError& c : bad) {
        eng::InputScript s;
        EXPECT_FALSE(s.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(HeadlessBackend, AwayFromFocusFramesCarryNoTimeAndTheGameSeesTheEdges) {
    eng::HeadlessBackend backend(0.05);
    std::string error;
    ASSERT_TRUE(backend.script().parse("1 focus-lost\n1 back\n4 focus-gained\n", error));
    // Kept for the whole loop, like the backend: frames 2 and 3 have no events of their own, yet
    // must still read as unfocused.
    eng::Input input;
    struct Seen {
        double seconds;
        bool focused, lost, gained, back;
    };
    const Seen want[] = {
        {0.05, true, false, false, false},  // 0
        {0.05, false, true, false, true},   // 1: the frame it goes still counts
        {0, false, false, false, false},    // 2
        {0, false, false, false, false},    // 3
        {0, true, false, true, false},      // 4: timed before it comes back
        {0.05, true, false, false, false},  // 5
    };
    for (uint64_t frame = 0; frame < std::size(want); ++frame) {
        SCOPED_TRACE(frame);
        // Asked before the poll, so a frame is timed by the focus the previous one left. Swapping
        // the two calls would give frame 1 no time and frame 4 a full 0.05 s.
        const double seconds = backend.frameSeconds();
        eng::InputSample sample;
        backend.pollInput(frame, sample);
        input.sample(sample);
        EXPECT_EQ(seconds, want[frame].seconds);
        EXPECT_EQ(input.focused(), want[frame].focused);
        EXPECT_EQ(input.focusLost(), want[frame].lost);
        EXPECT_EQ(input.focusGained(), want[frame].gained);
        EXPECT_EQ(input.backPressed(), want[frame].back);
    }
}

} // namespace
