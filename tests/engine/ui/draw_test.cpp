#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "engine/data/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/support/TestEngine.h"

namespace eng {
namespace {

class UiDrawTest : public ::testing::Test {
protected:
    GameObject* canvas(const char* name, int sortOrder) {
        GameObject* o = t.engine.createObject(name);
        o->addComponent<Canvas>()->setSortOrder(sortOrder);
        return o;
    }
    GameObject* box(GameObject* parent, const char* name, Vec2 size) {
        GameObject* o = t.engine.createObject(name, parent);
        o->addComponent<UIRect>()->setSize(size);
        return o;
    }
    Image* image(GameObject* o, Color c, const Sprite* sprite = nullptr) {
        Image* i = o->addComponent<Image>();
        i->setColor(c);
        i->setSprite(sprite);
        return i;
    }
    const DrawList& draw() {
        list.reset();
        t.engine.ui().draw(list);
        return list;
    }

    test::TestEngine t;
    DrawList list;
};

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
    pictured->getComponent<UIRect>()->setPosition({24, 24});
    image(pictured, {1, 1, 1, 1}, &sprite);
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

} // namespace
} // namespace eng
