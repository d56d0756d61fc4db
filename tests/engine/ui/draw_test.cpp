/*
 * Checks what UiSystem::draw puts into a DrawList: the order of the items, their kind, place and
 * colour, what is left out, and how text is fitted to its rect. The fixture builds canvases and
 * boxes directly through the engine, without JSON, and draws them into one list that it reuses.
 * Items carry no object name, so the tests tell them apart by giving boxes different sizes, or
 * rely on siblings being drawn in the order of their creation.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/data/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIRect.h"
#include "tests/support/TestEngine.h"

namespace eng {
namespace {

class UiDrawTest : public ::testing::Test {
protected:
    // The order of these calls is the scene order, which decides between canvases of equal
    // sortOrder.
    GameObject* canvas(const char* name, int sortOrder) {
        GameObject* o = t.engine.createObject(name);
        o->addComponent<Canvas>()->setSortOrder(sortOrder);
        return o;
    }
    // Anchor, pivot and position keep their defaults, which centre the box in its parent. A size
    // of 0 on an axis fills the parent on that axis.
    GameObject* box(GameObject* parent, const char* name, Vec2 size) {
        GameObject* o = t.engine.createObject(name, parent);
        o->addComponent<UIRect>()->setSize(size);
        return o;
    }
    // Without a sprite the image is drawn as a plain rect in its colour. The draw item refers to
    // the caller's sprite, which therefore has to live as long as the list is read.
    Image* image(GameObject* o, Color c, const Sprite* sprite = nullptr) {
        Image* i = o->addComponent<Image>();
        i->setColor(c);
        i->setSprite(sprite);
        return i;
    }
    // Returns the member list itself, emptied and filled again by each call, so references to
    // items from an earlier draw must not be used afterwards.
    const DrawList& draw() {
        list.reset();
        t.engine.ui().draw(list);
        return list;
    }

    test::TestEngine t;
    DrawList list;
};

// Top is created first but has sort order 1, so it comes last. Base and Later tie at 0 and keep
// their scene order, and Inside follows its parent Panel, which gives the sizes 20, 30, 40, 10.
TEST_F(UiDrawTest, CanvasesDrawBySortOrderThenSceneOrderWithChildrenAfterParents) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    GameObject* top = canvas("Top", 1);
    image(box(top, "Banner", {10, 10}), red);
    GameObject* base = canvas("Base", 0);
    GameObject* panel = box(base, "Panel", {20, 20});
    image(panel, green);
    image(box(panel, "Inside", {30, 30}), blue);
    GameObject* later = canvas("Later", 0);
    image(box(later, "Sheet", {40, 40}), white);

    const DrawList& l = draw();
    ASSERT_EQ(l.items.size(), 4u);
    EXPECT_EQ(l.items[0].size, (Vec2{20, 20}));
    EXPECT_EQ(l.items[1].size, (Vec2{30, 30}));
    EXPECT_EQ(l.items[2].size, (Vec2{40, 40}));
    EXPECT_EQ(l.items[3].size, (Vec2{10, 10}));
    EXPECT_EQ(l.items[3].color, red);
}

TEST_F(UiDrawTest, ImagesAreSpritesOrPlainRectsAtTheirRect) {
    Sprite sprite;
    sprite.path = "Test/Button";
    GameObject* c = canvas("Canvas", 0);
    GameObject* pictured = box(c, "Pictured", {64, 64});
    pictured->getComponent<UIRect>()->setAnchor({0, 0});
    pictured->getComponent<UIRect>()->setPivot({0, 0});
    // The rect spans 24..88 on both axes, so its centre is 24 + 64 / 2 = 56.
    pictured->getComponent<UIRect>()->setPosition({24, 24});
    image(pictured, {1, 1, 1, 1}, &sprite);
    // Size 0 fills the canvas, giving 1280x720 about (640, 360). The scale of -1 must show up as
    // flipX alone, with the drawn size still positive.
    GameObject* plain = box(c, "Plain", {0, 0});
    image(plain, {0, 0, 0, 0.5f});
    plain->setLocalScale({-1, 1, 1});

    const DrawList& l = draw();
    ASSERT_EQ(l.items.size(), 2u);
    EXPECT_EQ(l.items[0].kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(l.items[0].sprite, &sprite);
    EXPECT_EQ(l.items[0].center, (Vec2{56, 56}));
    EXPECT_EQ(l.items[0].size, (Vec2{64, 64}));
    EXPECT_EQ(l.items[1].kind, DrawItem::Kind::Rect);
    EXPECT_EQ(l.items[1].center, (Vec2{640, 360}));
    EXPECT_EQ(l.items[1].size, (Vec2{1280, 720}));
    EXPECT_TRUE(l.items[1].flipX);
    EXPECT_EQ(l.items[1].color, (Color{0, 0, 0, 0.5f}));
}

// Each box has its own size, so a wrong extra item shows which rule failed. UnderHidden and OnOff
// are active themselves and are skipped only because of an inactive ancestor.
TEST_F(UiDrawTest, InactiveDisabledAndTransparentThingsAreSkipped) {
    GameObject* c = canvas("Canvas", 0);
    image(box(c, "Shown", {10, 10}), {1, 1, 1, 1});
    GameObject* hidden = box(c, "Hidden", {20, 20});
    image(hidden, {1, 1, 1, 1});
    image(box(hidden, "UnderHidden", {21, 21}), {1, 1, 1, 1});
    hidden->setActive(false);
    image(box(c, "Disabled", {30, 30}), {1, 1, 1, 1})->setEnabled(false);
    image(box(c, "Clear", {40, 40}), {1, 1, 1, 0});
    Text* clearText = box(c, "ClearText", {50, 50})->addComponent<Text>();
    clearText->setText("gone");
    clearText->setColor({1, 1, 1, 0});
    GameObject* off = canvas("Off", 5);
    image(box(off, "OnOff", {60, 60}), {1, 1, 1, 1});
    off->setActive(false);

    const DrawList& l = draw();
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_EQ(l.items[0].size, (Vec2{10, 10}));
}

struct AlignCase {
    TextAlign align;
    float x;  // the anchor's x: the rect spans 490..790
};

TEST_F(UiDrawTest, TextSitsOnTheAlignedEdgeVerticallyCentred) {
    // The rect is 300 wide about x 640, so its edges are 640 - 150 = 490 and 640 + 150 = 790.
    const AlignCase cases[] = {{TextAlign::Left, 490}, {TextAlign::Center, 640}, {TextAlign::Right, 790}};
    GameObject* c = canvas("Canvas", 0);
    for (const AlignCase& a : cases) {
        Text* text = box(c, "Label", {300, 60})->addComponent<Text>();
        text->setText("Score 12");
        text->setFontSize(40);
        text->setAlign(a.align);
    }
    const DrawList& l = draw();
    ASSERT_EQ(l.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.items[i].kind, DrawItem::Kind::Text);
        EXPECT_EQ(l.items[i].text, "Score 12");
        EXPECT_EQ(l.items[i].fontSize, 40);
        EXPECT_EQ(l.items[i].align, cases[i].align);
        EXPECT_EQ(l.items[i].center, (Vec2{cases[i].x, 360}));
    }
}

// A text too wide for its rect: wrapped at spaces when it may wrap and the lines fit the rect's
// height, else drawn smaller to the rect's width (with the renderer's share kept free);
// one that fits is left as it is.
TEST_F(UiDrawTest, TextIsFittedToItsRectNeverRunningOutOfIt) {
    // drawn holds a line break wherever wrapping is expected, and smaller says whether the font
    // must drop below 40. The number has no space to break at, so it shrinks to one line although
    // it may wrap.
    const struct {
        const char* text;
        Vec2 size;
        bool wrap;
        const char* drawn;
        bool smaller;
    } cases[] = {
        {"Score 12", {300, 60}, false, "Score 12", false},
        {"Score 12", {300, 60}, true, "Score 12", false},
        {"Pro mode: keep running?", {300, 60}, false, "Pro mode: keep running?", true},
        {"Pro mode: keep running?", {400, 120}, true, "Pro mode: keep\nrunning?", false},
        // Two lines of 40 px do not fit 60 px: two smaller ones.
        {"Pro mode: keep running?", {300, 60}, true, "Pro mode: keep\nrunning?", true},
        {"2147483647", {120, 60}, true, "2147483647", true},
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", {300, 60}, false, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", true},
    };
    GameObject* c = canvas("Canvas", 0);
    for (const auto& k : cases) {
        Text* text = box(c, "Label", k.size)->addComponent<Text>();
        text->setText(k.text);
        text->setFontSize(40);
        text->setWrap(k.wrap);
    }
    const DrawList& l = draw();
    ASSERT_EQ(l.items.size(), std::size(cases));
    for (size_t i = 0; i < l.items.size(); ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(k.text);
        const DrawItem& item = l.items[i];
        EXPECT_EQ(item.text, k.drawn);
        // maxWidth is the full width of the rect, while the text itself is fitted to that width
        // times kFitSlack.
        EXPECT_EQ(item.maxWidth, k.size.x);
        EXPECT_EQ(item.fontSize < 40, k.smaller);
        // Only an unwrapped text that shrank must fill the width exactly. A wrapped one may be
        // limited by height instead: two lines in 60 px leave at most 30 px for each, so it gets
        // only the upper bounds below.
        if (k.smaller && !k.wrap) EXPECT_NEAR(textWidth(item.text, item.fontSize), k.size.x * kFitSlack, 0.01f);
        EXPECT_LE(textWidth(item.text, item.fontSize), k.size.x * kFitSlack);
        const float lines = 1 + static_cast<float>(std::count(item.text.begin(), item.text.end(), '\n'));
        if (k.wrap) EXPECT_LE(lines * lineHeight(item.fontSize), k.size.y);
    }
    // A label grown by an animated scale is fitted to the grown rect.
    GameObject* grown = box(c, "Grown", {250, 60});
    // The scale turns the 250 wide rect into 500 and the font size of 20 into 40, at which the
    // text is still too wide, so the drawn size must end up below 40.
    grown->setLocalScale({2, 2, 1});
    Text* big = grown->addComponent<Text>();
    big->setText("Pro mode: keep running?");
    big->setFontSize(20);
    // Grown was added to the canvas last, so its text is the last item.
    const DrawItem& last = draw().items.back();
    EXPECT_EQ(last.maxWidth, 500);
    EXPECT_NEAR(textWidth(last.text, last.fontSize), 500 * kFitSlack, 0.01f);
    EXPECT_LT(last.fontSize, 40);
}

} // namespace
} // namespace eng
