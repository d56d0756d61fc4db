// A window frame that would show what is already on screen is not drawn; any change to any
// item is, and so is the first frame after the window lost its picture. Without focus
// nothing is drawn, except to repaint a window that lost its picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/ShownFrame.h"

namespace {

using eng::DrawItem;
using eng::DrawList;
using eng::ShownFrame;

const eng::Sprite kGround{}, kCoin{};

DrawList menuFrame() {
    DrawList list;
    list.clear = {0.1f, 0.2f, 0.3f, 1};
    DrawItem backdrop;
    backdrop.sprite = &kGround;
    backdrop.center = {640, 360};
    backdrop.size = {1280, 720};
    DrawItem label;
    label.kind = DrawItem::Kind::Text;
    label.text = "Best 120";
    label.center = {640, 100};
    list.items = {backdrop, label};
    return list;
}

TEST(ShownFrame, OnlyAChangedFrameIsDrawnAndEveryFieldCounts) {
    struct Change {
        const char* what;
        std::function<void(DrawList&)> apply;
    };
    const std::vector<Change> changes = {
        {"the clear colour", [](DrawList& l) { l.clear.g = 0.25f; }},
        {"one more item", [](DrawList& l) { l.items.push_back(l.items[0]); }},
        {"one item less", [](DrawList& l) { l.items.pop_back(); }},
        {"a position", [](DrawList& l) { l.items[0].center.x += 0.5f; }},
        {"a size", [](DrawList& l) { l.items[0].size.y -= 1; }},
        {"a rotation", [](DrawList& l) { l.items[0].rotation = 2; }},
        {"a flip", [](DrawList& l) { l.items[0].flipX = true; }},
        {"an alpha", [](DrawList& l) { l.items[0].color.a = 0.5f; }},
        {"the sprite", [](DrawList& l) { l.items[0].sprite = &kCoin; }},
        {"a text", [](DrawList& l) { l.items[1].text = "Best 121"; }},
        {"a font size", [](DrawList& l) { l.items[1].fontSize = 30; }},
        {"an alignment", [](DrawList& l) { l.items[1].align = eng::TextAlign::Center; }},
        {"the order", [](DrawList& l) { std::swap(l.items[0], l.items[1]); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ShownFrame shown;
        const DrawList first = menuFrame();
        EXPECT_TRUE(shown.needsDrawing(first, true)) << "the first frame";
        EXPECT_FALSE(shown.needsDrawing(menuFrame(), true)) << "the same picture again";
        EXPECT_FALSE(shown.lastDrawn());
        DrawList changed = menuFrame();
        c.apply(changed);
        EXPECT_TRUE(shown.needsDrawing(changed, true));
        EXPECT_TRUE(shown.lastDrawn());
        EXPECT_FALSE(shown.needsDrawing(changed, true)) << "the changed picture is now the one shown";
        EXPECT_TRUE(shown.needsDrawing(first, true)) << "and going back is a change too";
    }
}

TEST(ShownFrame, ALostPictureIsRedrawnAndAnUnfocusedWindowDrawsNothingElse) {
    ShownFrame shown;
    const DrawList menu = menuFrame();
    DrawList counting = menuFrame();
    counting.items[1].text = "Best 121";
    // Frame by frame: the list, the focus, whether the picture was lost before it, and whether
    // it is drawn.
    struct Step {
        const DrawList* list;
        bool focused, lostBefore, drawn;
    };
    const std::vector<Step> steps = {
        {&menu, true, false, true},       // the first frame
        {&menu, true, true, true},        // exposed or resized: repainted, though the same
        {&menu, true, false, false},
        {&counting, false, false, false}, // unfocused: a change waits
        {&counting, false, true, true},   // but a lost picture is repainted
        {&menu, false, false, false},
        {&menu, true, false, true},       // back in focus: what changed meanwhile is drawn
        {&menu, true, false, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].lostBefore) shown.lost();
        EXPECT_EQ(shown.needsDrawing(*steps[i].list, steps[i].focused), steps[i].drawn) << "frame " << i;
        EXPECT_EQ(shown.lastDrawn(), steps[i].drawn) << "frame " << i;
    }
}

} // namespace
