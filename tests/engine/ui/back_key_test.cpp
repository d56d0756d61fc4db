// The back key: it goes to the screen on top (the last drawn canvas with a button) and presses
// that screen's cancel button, or nothing when it has none or its cancel button cannot be
// clicked, never a screen beneath; a screen with no active button is not on top; it counts
// once per frame however many presses the frame saw.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace eng;

// A canvas with one full-width button that calls ClickLog.`method` on the root; `cancel`
// marks it as the back button.
nlohmann::json screen(const char* name, int sortOrder, const char* method, bool cancel) {
    return nlohmann::json{
        {"name", name},
        {"components", {{{"type", "Canvas"}, {"sortOrder", sortOrder}}, {{"type", "ClickLog"}}}},
        {"children",
         {{{"name", std::string(name) + "Back"},
           {"components",
            {{{"type", "UIRect"}, {"size", {100, 100}}},
             {{"type", "Button"},
              {"cancel", cancel},
              {"onClick", {{{"target", name}, {"method", std::string("ClickLog.") + method}}}}}}}}}}};
}

struct Screens {
    Screens(bool lowerCancel, bool upperCancel) {
        uitest::registerClickLog(t.engine);
        // Built upper first: the sort order, not the order of creation, says which is on top.
        upper = uitest::build(t.engine, "Upper", screen("Upper", 10, "B", upperCancel));
        lower = uitest::build(t.engine, "Lower", screen("Lower", 0, "A", lowerCancel));
        if (upper) uitest::connect(*upper, calls);
        if (lower) uitest::connect(*lower, calls);
    }
    void back(int presses) {
        InputSample s;
        s.backPresses = presses;
        t.engine.ui().handle(s);
    }
    test::TestEngine t;
    GameObject* upper = nullptr;
    GameObject* lower = nullptr;
    std::vector<std::string> calls;
};

TEST(BackKeyTest, PressesTheTopmostClickableCancelButtonOnly) {
    const struct {
        const char* name;
        bool lowerCancel, upperCancel;
        std::function<void(Screens&)> setUp;
        int presses;
        const char* calls;
    } cases[] = {
        {"the screen on top", true, true, {}, 1, "Upper.B"},
        {"the screen on top has no cancel button: nothing beneath is pressed", true, false, {}, 1, ""},
        {"the top one cannot be clicked now: nothing beneath is pressed",
         true, true, [](Screens& s) { s.t.engine.find("UpperBack")->getComponent<Button>()->setInteractable(false); }, 1,
         ""},
        {"the top screen is inactive", true, true, [](Screens& s) { s.upper->setActive(false); }, 1, "Lower.A"},
        {"the top screen's only button is inactive: it is no screen",
         true, true, [](Screens& s) { s.t.engine.find("UpperBack")->setActive(false); }, 1, "Lower.A"},
        {"the top screen is going this frame", true, true, [](Screens& s) { s.t.engine.destroy(s.upper); }, 1,
         "Lower.A"},
        {"no cancel button anywhere", false, false, {}, 1, ""},
        {"no press", true, true, {}, 0, ""},
        {"three presses in one frame count once", true, true, {}, 3, "Upper.B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screens s(c.lowerCancel, c.upperCancel);
        ASSERT_TRUE(s.upper && s.lower) << uitest::lastLine(s.t.engine, Log::Level::Error);
        if (c.setUp) c.setUp(s);
        s.back(c.presses);
        EXPECT_EQ(uitest::joined(s.calls), c.calls);
    }
}

TEST(BackKeyTest, SaysWhetherItPressedAnything) {
    Screens none(false, false);
    EXPECT_FALSE(none.t.engine.ui().pressBack());
    Screens some(false, true);
    EXPECT_TRUE(some.t.engine.ui().pressBack());
    EXPECT_EQ(uitest::joined(some.calls), "Upper.B");
}

} // namespace
