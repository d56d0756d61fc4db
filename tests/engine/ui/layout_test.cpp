/*
 * Checks the arithmetic that turns a UIRect into a screen rect, through screenRect and, for
 * mirroring, uiFrame. The cases go from single rects in the canvas to children inside a parent's
 * rect and then to scaled parents. Expected values are exact and assume a 1280x720 canvas.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "tests/support/TestEngine.h"

namespace eng {
namespace {

struct RectCase {
    const char* name;
    Vec2 anchor, pivot, position, size;
    float margin;
    ScreenRect expected;  // in the 1280x720 canvas
};

// The top-left corner is anchor * parent size + position - pivot * size. For the bottom centre
// row, x is 640 - 100 = 540 and y is 720 - 24 - 80 = 616. On an axis with size 0 or less the rect
// takes the parent's size minus the margin on both sides, 1280 - 48 = 1232, and position still
// shifts it. The margin has no effect on an axis of fixed size.
const RectCase kRects[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 0, {590, 335, 100, 50}},
    {"top-left with safe margin", {0, 0}, {0, 0}, {24, 24}, {64, 64}, 0, {24, 24, 64, 64}},
    {"top-right with safe margin", {1, 0}, {1, 0}, {-24, 24}, {64, 64}, 0, {1192, 24, 64, 64}},
    {"bottom centre", {0.5f, 1}, {0.5f, 1}, {0, -24}, {200, 80}, 0, {540, 616, 200, 80}},
    {"pivot apart from anchor", {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 10}, 0, {640, 360, 10, 10}},
    {"pivot outside the rect", {0, 0}, {2, 1}, {100, 100}, {10, 10}, 0, {80, 90, 10, 10}},
    {"fills both axes", {0, 0}, {1, 1}, {0, 0}, {0, 0}, 0, {0, 0, 1280, 720}},
    {"fills inside a margin", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 24, {24, 24, 1232, 672}},
    {"fills x, fixed y, margin only on x", {0.5f, 0}, {0.5f, 0}, {0, 8}, {0, 100}, 10, {10, 8, 1260, 100}},
    {"negative size fills and shifts", {0, 0}, {0, 0}, {5, -5}, {-1, -1}, 0, {5, -5, 1280, 720}},
};

class LayoutTest : public ::testing::Test {
protected:
    GameObject* makeCanvas() {
        GameObject* c = t.engine.createObject("Canvas");
        c->addComponent<Canvas>();
        return c;
    }
    GameObject* addRect(GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size, float margin = 0) {
        GameObject* o = t.engine.createObject("Item", parent);
        auto* r = o->addComponent<UIRect>();
        r->setAnchor(anchor);
        r->setPivot(pivot);
        r->setPosition(position);
        r->setSize(size);
        r->setMargin(margin);
        return o;
    }

    test::TestEngine t;
};

TEST_F(LayoutTest, PlacesARectByAnchorPivotPositionAndSize) {
    GameObject* canvas = makeCanvas();
    // The rects pile up under one canvas, which also shows that siblings do not affect each
    // other's layout.
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(c.name);
        GameObject* o = addRect(canvas, c.anchor, c.pivot, c.position, c.size, c.margin);
        EXPECT_EQ(screenRect(*o), c.expected);
    }
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParentsRect) {
    GameObject* canvas = makeCanvas();
    EXPECT_EQ(screenRect(*canvas), (ScreenRect{0, 0, 1280, 720}));
    GameObject* panel = addRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Panel ends at (840, 460), so the corner starts at 840 - 10 - 50 = 780 and 460 - 10 - 50 =
    // 400.
    GameObject* corner = addRect(panel, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    GameObject* inset = addRect(panel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 20);
    GameObject* plain = t.engine.createObject("NoRect", corner);
    EXPECT_EQ(screenRect(*panel), (ScreenRect{440, 260, 400, 200}));
    EXPECT_EQ(screenRect(*corner), (ScreenRect{780, 400, 50, 50}));
    EXPECT_EQ(screenRect(*inset), (ScreenRect{460, 280, 360, 160}));
    EXPECT_EQ(screenRect(*plain), screenRect(*corner)) << "an object without a UIRect takes its parent's rect";
}

TEST_F(LayoutTest, ScaleGrowsARectAndItsChildrenAboutItsPivot) {
    GameObject* canvas = makeCanvas();
    // Pivot at the top-left corner, which stays where it is.
    GameObject* panel = addRect(canvas, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    // Unscaled, the child sits 180 and 90 from the panel's corner. Scaled by 2 and 0.5, that
    // becomes 360 and 45, hence (460, 145) with a size of 40x5.
    GameObject* child = addRect(panel, {1, 1}, {1, 1}, {0, 0}, {20, 10});
    panel->setLocalScale({2, 0.5f, 1});
    EXPECT_EQ(screenRect(*panel), (ScreenRect{100, 100, 400, 50}));
    EXPECT_EQ(screenRect(*child), (ScreenRect{460, 145, 40, 5}));

    // A negative scale mirrors in place about a centred pivot.
    GameObject* mirrored = addRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    mirrored->setLocalScale({-1, 1, 1});
    // The mirroring is reported by flipX, while the screen rect keeps a positive width.
    UiFrame frame = uiFrame(*mirrored);
    EXPECT_EQ(frame.screen(), (ScreenRect{590, 335, 100, 50}));
    EXPECT_TRUE(frame.flipX());
    EXPECT_FALSE(frame.flipY());
}

} // namespace
} // namespace eng
