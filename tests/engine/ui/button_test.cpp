/*
 * Drives buttons with pointer events and with clicks by name, and checks which calls run, when the
 * pressed tint shows and which onClick data the loader refuses. The JSON trees become objects
 * through uitest::build, their ClickLogs write into one vector, and the tests compare that vector
 * joined into a string, so order and repeats count as well. ClickLog has to be registered before a
 * tree is built, and connect has to run before a click can leave a trace in the log.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestEngine.h"

namespace eng {
namespace {

using nlohmann::json;
using uitest::joined;

// The menu canvas: Play (540..740 x 310..410) with an icon inside it, and Over, a later
// sibling that overlaps Play's right end (690..790 x 310..410).
const json kMenu = json::parse(R"({
  "name": "Menu",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Target", "components": [{"type": "ClickLog"}]},
    {"name": "Play",
     "components": [
       {"type": "UIRect", "size": [200, 100]},
       {"type": "Image", "color": [0.8, 0.6, 0.4, 1]},
       {"type": "Button", "onClick": [{"target": "Menu/Target", "method": "ClickLog.A"},
                                      {"target": "Menu/Target", "method": "ClickLog.B"}]}],
     "children": [
       {"name": "Icon", "components": [{"type": "UIRect", "position": [-60, 0], "size": [40, 40]},
                                       {"type": "Image"}]}]},
    {"name": "Over",
     "components": [
       {"type": "UIRect", "position": [100, 0], "size": [100, 100]},
       {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "Menu/Target", "method": "ClickLog.B"}]}]}
  ]
})");

// A canvas drawn above the menu although it comes first in the scene: a button over Play's
// top edge, a visible shade over Over's right end and an invisible image over Play and Over.
const json kPopup = json::parse(R"({
  "name": "Popup",
  "components": [{"type": "Canvas", "sortOrder": 1}],
  "children": [
    {"name": "Log", "components": [{"type": "ClickLog"}]},
    {"name": "Close",
     "components": [
       {"type": "UIRect", "position": [0, -50], "size": [100, 100]},
       {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "Popup/Log", "method": "ClickLog.A"}]}]},
    {"name": "Shade", "components": [{"type": "UIRect", "position": [150, 0], "size": [60, 100]},
                                     {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "Ghost", "components": [{"type": "UIRect", "position": [80, 30], "size": [20, 20]},
                                     {"type": "Image", "color": [1, 1, 1, 0]}]}
  ]
})");

// Points in the 1280x720 canvas, whose centre is (640, 360). Each also keeps clear of the rects it
// does not name: kOnPlay sits at y 390 because Close covers 590..690 x 260..360, and kOnOverlap at
// y 360 because Ghost covers 710..730 x 380..400. Moving a rect in the JSON means checking these
// points again.
constexpr Vec2 kOnPlay{640, 390};
constexpr Vec2 kOnIcon{580, 360};
constexpr Vec2 kOnOverlap{720, 360};  // Play and Over
constexpr Vec2 kOnClose{620, 320};    // Play and Close
constexpr Vec2 kOnShade{775, 360};    // Over and Shade
constexpr Vec2 kOnGhost{720, 390};    // Play, Over and Ghost
constexpr Vec2 kNowhere{100, 100};

PointerEvent down(Vec2 p) { return {PointerEvent::Kind::Down, p}; }
PointerEvent up(Vec2 p) { return {PointerEvent::Kind::Up, p}; }

// An engine with both canvases and a single log for all their targets. popup and menu stay null
// when their data is refused.
struct Screen {
    Screen() {
        uitest::registerClickLog(t.engine);
        // Popup is built first, so scene order alone would put Menu on top; Popup wins only
        // through its sortOrder.
        popup = uitest::build(t.engine, "Popup", kPopup);
        menu = uitest::build(t.engine, "Menu", kMenu);
        if (popup) uitest::connect(*popup, calls);
        if (menu) uitest::connect(*menu, calls);
    }
    // Hands over all the events in one handle call, as the input of one frame and in the order
    // given. A press can also stay open between calls: the tint test sends Down, draws, and sends
    // Up later.
    void press(std::vector<PointerEvent> events) {
        InputSample s;
        s.pointer = std::move(events);
        t.engine.ui().handle(s);
    }
    // The result of find is used unchecked, so the path must name an object that exists.
    Button* button(const char* path) { return t.engine.find(path)->getComponent<Button>(); }

    test::TestEngine t;
    GameObject* popup = nullptr;
    GameObject* menu = nullptr;
    std::vector<std::string> calls;
};

// calls is the whole expected log joined with spaces; an empty string means that no call may run.
struct PointerCase {
    const char* name;
    std::vector<PointerEvent> events;
    const char* calls;
};

// Example: kOnClose (620, 320) lies in both Play and Close. Menu comes later in the scene, but
// Popup's sort order is higher, so the tap gives Log.A and nothing from Play.
const PointerCase kPointer[] = {
    {"a tap runs the calls once, in order", {down(kOnPlay), up(kOnPlay)}, "Target.A Target.B"},
    {"release elsewhere", {down(kOnPlay), up(kNowhere)}, ""},
    {"release on another button", {down(kOnPlay), up(kOnOverlap)}, ""},
    {"press elsewhere, release on it", {down(kNowhere), up(kOnPlay)}, ""},
    {"release without a press", {up(kOnPlay)}, ""},
    {"two taps", {down(kOnPlay), up(kOnPlay), down(kOnPlay), up(kOnPlay)}, "Target.A Target.B Target.A Target.B"},
    {"an icon inside a button presses the button", {down(kOnIcon), up(kOnIcon)}, "Target.A Target.B"},
    {"the later of two overlapping siblings", {down(kOnOverlap), up(kOnOverlap)}, "Target.B"},
    {"a higher sort order over scene order", {down(kOnClose), up(kOnClose)}, "Log.A"},
    {"a visible image on top blocks", {down(kOnShade), up(kOnShade)}, ""},
    {"an invisible image does not", {down(kOnGhost), up(kOnGhost)}, "Target.B"},
};

TEST(ButtonTest, PointerPressAndReleaseOnTheTopmostButtonClicksIt) {
    for (const PointerCase& c : kPointer) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, so that the log starts empty.
        auto s = std::make_unique<Screen>();
        ASSERT_TRUE(s->menu && s->popup) << uitest::lastLine(s->t.engine, Log::Level::Error);
        s->press(c.events);
        EXPECT_EQ(joined(s->calls), c.calls);
    }
}

TEST(ButtonTest, APressedButtonsImageIsDrawnDarkerUntilReleased) {
    Screen s;
    Image* image = s.t.engine.find("Play")->getComponent<Image>();
    // Draws the UI anew and finds Play's image by its size, since no other rect in the two trees
    // is 200x100. A second rect of that size would make the lookup ambiguous.
    auto drawnColor = [&] {
        DrawList list;
        s.t.engine.ui().draw(list);
        for (const DrawItem& item : list.items)
            if (item.size == Vec2{200, 100}) return item.color;
        // ADD_FAILURE rather than an ASSERT macro, because those return without a value and this
        // lambda has to return a Color.
        ADD_FAILURE() << "Play's image was not drawn";
        return Color{};
    };
    const Color normal{0.8f, 0.6f, 0.4f, 1};
    EXPECT_EQ(drawnColor(), normal);
    s.press({down(kOnPlay)});
    Color pressed = drawnColor();
    EXPECT_LT(pressed.r, normal.r);
    EXPECT_LT(pressed.g, normal.g);
    EXPECT_LT(pressed.b, normal.b);
    EXPECT_EQ(pressed.a, normal.a);
    EXPECT_EQ(image->color(), normal) << "the tint is not written into the image";
    // A release away from Play runs no call but still has to end the tint.
    s.press({up(kNowhere)});
    EXPECT_EQ(drawnColor(), normal);
}

TEST(ButtonTest, ScriptedClicksGoThroughTheSameButtonPath) {
    Screen s;
    // The clicks are scripted for 0 and 1, so two frames have to run before both are in the log.
    s.t.backend.script().click(0, "Play");
    s.t.backend.script().click(1, "Over");
    s.t.run(2);
    EXPECT_EQ(joined(s.calls), "Target.A Target.B Target.B");
    // A direct click needs no frame: its call is in the log as soon as click returns.
    EXPECT_TRUE(s.t.engine.ui().click("Close"));
    EXPECT_EQ(joined(s.calls), "Target.A Target.B Target.B Log.A");
}

struct RefusedCase {
    const char* name;
    std::function<void(Screen&)> setUp;
    const char* click;
    const char* warning;  // part of the logged line
    bool playRefused;     // a tap on Play is refused too
};

// The first two rows leave Play as it was, so the tap after the refused click must still work. The
// other three change Play itself, so the tap must fail as well.
const RefusedCase kRefused[] = {
    {"no such object", [](Screen&) {}, "Missing", "\"Missing\": no active object", false},
    {"an object without a button", [](Screen&) {}, "Target", "\"Target\": the object has no Button", false},
    {"an inactive object", [](Screen& s) { s.t.engine.find("Play")->setActive(false); }, "Play",
     "\"Play\": no active object", true},
    {"a disabled button", [](Screen& s) { s.button("Play")->setEnabled(false); }, "Play", "not interactable", true},
    {"a button that is not interactable", [](Screen& s) { s.button("Play")->setInteractable(false); }, "Play",
     "not interactable", true},
};

TEST(ButtonTest, ClicksThatReachNoUsableButtonAreRefusedByPointerAndScriptAlike) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        Screen s;
        c.setUp(s);
        EXPECT_FALSE(s.t.engine.ui().click(c.click));
        EXPECT_NE(uitest::lastLine(s.t.engine, Log::Level::Warning).find(c.warning), std::string::npos)
            << uitest::lastLine(s.t.engine, Log::Level::Warning);
        // Checked before the tap, because the tap writes to the same log.
        EXPECT_EQ(joined(s.calls), "");
        s.press({down(kOnPlay), up(kOnPlay)});
        EXPECT_EQ(joined(s.calls), c.playRefused ? "" : "Target.A Target.B");
    }
}

TEST(ButtonTest, AClickAfterTheTargetIsDestroyedDoesNothing) {
    Screen s;
    s.t.engine.destroy(s.t.engine.find("Target"));
    // destroy takes effect with the frame, so one has to run before find stops returning the
    // target.
    s.t.run(1);
    ASSERT_EQ(s.t.engine.find("Target"), nullptr);
    // click reports that the button was pressed, not that a call reached its target, so it is true
    // here although nothing is logged.
    EXPECT_TRUE(s.t.engine.ui().click("Play"));
    s.press({down(kOnPlay), up(kOnPlay)});
    EXPECT_EQ(joined(s.calls), "");
    // The other canvas's targets are untouched.
    EXPECT_TRUE(s.t.engine.ui().click("Close"));
    EXPECT_EQ(joined(s.calls), "Log.A");
}

struct BadCallCase {
    const char* name;
    const char* call;   // one onClick entry
    const char* error;  // part of the message
};

// Each entry has a single fault, so the message can be tied to it. Image.A differs from Nope.A in
// that Image is a known type which the target merely lacks.
const BadCallCase kBadCalls[] = {
    {"unknown target", R"({"target": "Bad/Nobody", "method": "ClickLog.A"})", "no object \"Bad/Nobody\""},
    {"unknown component type", R"({"target": "Bad/Target", "method": "Nope.A"})", "unknown component type \"Nope\""},
    {"type not on the target", R"({"target": "Bad/Target", "method": "Image.A"})", "\"Bad/Target\" has no Image"},
    {"unknown method", R"({"target": "Bad/Target", "method": "ClickLog.Missing"})",
     "ClickLog has no method \"Missing\""},
    {"method without a type", R"({"target": "Bad/Target", "method": "A"})", "\"ComponentType.MethodName\""},
    {"no method at all", R"({"target": "Bad/Target"})", "\"method\""},
    {"a stray key", R"({"target": "Bad/Target", "method": "ClickLog.A", "args": 1})", "unknown key \"args\""},
};

TEST(ButtonTest, AnOnClickThatNamesNothingIsADataErrorNamingIt) {
    for (const BadCallCase& c : kBadCalls) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        uitest::registerClickLog(t.engine);
        // json::array keeps a list of one element an array; with plain braces around a single
        // value, the result can be that value itself.
        json root = {{"name", "Bad"},
                     {"components", json::array({{{"type", "Canvas"}}})},
                     {"children",
                      json::array({{{"name", "Target"}, {"components", json::array({{{"type", "ClickLog"}}})}},
                                   {{"name", "Button"},
                                    {"components", json::array({{{"type", "Button"},
                                                                 {"onClick", json::array({json::parse(c.call)})}}})}}})}};
        // One bad call refuses the whole tree, not just the button that holds it.
        EXPECT_EQ(uitest::build(t.engine, "Bad", root), nullptr);
        std::string error = uitest::lastLine(t.engine, Log::Level::Error);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The message must also lead to the place in the data: the path of the button and the key,
        // besides what is wrong.
        EXPECT_NE(error.find("Bad/Button"), std::string::npos) << error;
        EXPECT_NE(error.find("\"onClick\""), std::string::npos) << error;
    }
}

} // namespace
} // namespace eng
