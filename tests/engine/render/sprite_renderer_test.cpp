#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng {
namespace {

using rendertest::kCameraAt;
using rendertest::kPixelsPerUnit;
using rendertest::makeSprite;

class SpriteRendererTest : public rendertest::RenderTest {
protected:
    SpriteRenderer* addSprite(const char* name, const Sprite* sprite, GameObject* parent = nullptr) {
        GameObject* o = engine().createObject(name, parent);
        auto* r = o->addComponent<SpriteRenderer>();
        r->setSprite(sprite);
        return r;
    }
};

struct PlacementCase {
    const char* name;
    Vec2 parentScale;   // the object sits under a parent at its own position
    float rotation;     // the object's, degrees
    Vec2 scale;         // the object's local scale
    Vec2 center;        // expected, reference pixels
    Vec2 size;
    float screenRotation;
    bool flipX, flipY;
};

// A 16x32 px sprite at 16 px per unit is 1x2 units, pivot at its bottom middle, on an object
// one unit right of the camera: unscaled, its centre is 1 unit up from the pivot.
const PlacementCase kPlacements[] = {
    {"plain", {1, 1}, 0, {1, 1}, {704, 296}, {64, 128}, 0, false, false},
    {"scaled up", {1, 1}, 0, {2, 2}, {704, 232}, {128, 256}, 0, false, false},
    {"mirrored in x", {1, 1}, 0, {-1, 1}, {704, 296}, {64, 128}, 0, true, false},
    // Upside down about the pivot: the image hangs below it.
    {"upside down", {1, 1}, 0, {2, -2}, {704, 488}, {128, 256}, 0, false, true},
    // A quarter turn anticlockwise swings the centre to the pivot's left; on screen (y down)
    // that is a clockwise angle of -90.
    {"turned", {1, 1}, 90, {1, 1}, {640, 360}, {64, 128}, -90, false, false},
    {"mirrored by its parent", {-1, 1}, 0, {1, 1}, {704, 296}, {64, 128}, 0, true, false},
    {"flipped by parent and self", {1, -1}, 0, {1, -1}, {704, 296}, {64, 128}, 0, false, false},
};

TEST_F(SpriteRendererTest, PlacesSizesTurnsAndFlipsAsTheCameraSeesIt) {
    Sprite sprite = makeSprite(16, 32, {0.5f, 0});
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine().createObject("Parent");
        parent->setPosition({kCameraAt.x + 1, kCameraAt.y, 0});
        parent->setLocalScale({c.parentScale.x, c.parentScale.y, 1});
        SpriteRenderer* r = addSprite("Thing", &sprite, parent);
        r->gameObject().setLocalRotation(c.rotation);
        r->gameObject().setLocalScale({c.scale.x, c.scale.y, 1});

        const DrawList& l = build();
        ASSERT_EQ(l.items.size(), 1u);
        const DrawItem& item = l.items[0];
        EXPECT_EQ(item.kind, DrawItem::Kind::Sprite);
        EXPECT_EQ(item.sprite, &sprite);
        EXPECT_NEAR(item.center.x, c.center.x, 1e-3);
        EXPECT_NEAR(item.center.y, c.center.y, 1e-3);
        EXPECT_NEAR(item.size.x, c.size.x, 1e-3);
        EXPECT_NEAR(item.size.y, c.size.y, 1e-3);
        EXPECT_NEAR(item.rotation, c.screenRotation, 1e-3);
        EXPECT_EQ(item.flipX, c.flipX);
        EXPECT_EQ(item.flipY, c.flipY);
        parent->setActive(false);  // out of the next case's list
    }
}

TEST_F(SpriteRendererTest, DrawsNothingWithoutSpriteOrAlphaOrWhenOffScreen) {
    Sprite sprite = makeSprite(16, 16);
    SpriteRenderer* none = addSprite("NoSprite", nullptr);
    SpriteRenderer* clear = addSprite("Clear", &sprite);
    clear->setColor({1, 1, 1, 0});
    SpriteRenderer* far = addSprite("Far", &sprite);
    far->gameObject().setPosition({kCameraAt.x + 30, kCameraAt.y, 0});
    SpriteRenderer* off = addSprite("Disabled", &sprite);
    off->setEnabled(false);
    EXPECT_TRUE(build().items.empty());

    // Each one shows as soon as what hid it is gone.
    none->setSprite(&sprite);
    clear->setColor({1, 1, 1, 0.5f});
    far->gameObject().setPosition({kCameraAt.x + 10.4f, kCameraAt.y, 0});  // straddles the right edge
    off->setEnabled(true);
    EXPECT_EQ(build().items.size(), 4u);
}

struct TileCase {
    Vec2 size;
    int across, up;
};

// Whole copies of a 1x1 unit tile, the nearest count that fits, never none.
const TileCase kTiles[] = {
    {{3, 2}, 3, 2}, {{2.4f, 1}, 2, 1}, {{2.6f, 0.4f}, 3, 1}, {{0.2f, 0.2f}, 1, 1}, {{5, 1.5f}, 5, 2},
};

TEST_F(SpriteRendererTest, TiledModeFillsTheAreaWithWholeCopies) {
    Sprite tile = makeSprite(16, 16);
    SpriteRenderer* r = addSprite("Ground", &tile);
    r->gameObject().setPosition({kCameraAt.x, kCameraAt.y, 0});
    r->setDrawMode(SpriteRenderer::DrawMode::Tiled);
    for (const TileCase& c : kTiles) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        r->setSize(c.size);
        EXPECT_EQ(r->tileCount().x, c.across);
        EXPECT_EQ(r->tileCount().y, c.up);

        const DrawList& l = build();
        ASSERT_EQ(l.items.size(), static_cast<size_t>(c.across * c.up));
        // Stretched a little so that together they cover the area exactly, centred on the
        // pivot (the sprite's middle) at the centre of the screen.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const DrawItem& item : l.items) {
            EXPECT_NEAR(item.size.x, c.size.x / c.across * kPixelsPerUnit, 1e-3);
            EXPECT_NEAR(item.size.y, c.size.y / c.up * kPixelsPerUnit, 1e-3);
            left = std::min(left, item.center.x - item.size.x / 2);
            right = std::max(right, item.center.x + item.size.x / 2);
            top = std::min(top, item.center.y - item.size.y / 2);
            bottom = std::max(bottom, item.center.y + item.size.y / 2);
        }
        EXPECT_NEAR(left, 640 - c.size.x / 2 * kPixelsPerUnit, 1e-2);
        EXPECT_NEAR(right, 640 + c.size.x / 2 * kPixelsPerUnit, 1e-2);
        EXPECT_NEAR(top, 360 - c.size.y / 2 * kPixelsPerUnit, 1e-2);
        EXPECT_NEAR(bottom, 360 + c.size.y / 2 * kPixelsPerUnit, 1e-2);
    }
}

TEST_F(SpriteRendererTest, WorldIsSortedBySortingOrderThenSceneOrder) {
    Sprite sprite = makeSprite(16, 16);
    // Each item is told apart by its red channel: 0.1 * its place in the scene.
    auto add = [&](int order, float red) {
        SpriteRenderer* r = addSprite("S", &sprite);
        r->gameObject().setPosition({kCameraAt.x, kCameraAt.y, 0});
        r->setSortingOrder(order);
        r->setColor({red, 1, 1, 1});
    };
    add(2, 0.1f);
    add(-1, 0.2f);
    add(2, 0.3f);
    GameObject* sparks = engine().createObject("Sparks");
    auto* ps = sparks->addComponent<ParticleSystem>();
    ps->settings().sortingOrder = 0;
    Particle p;
    p.position = {kCameraAt.x, kCameraAt.y, 0};
    p.remainingLifetime = p.startLifetime = 1;
    p.size = 0.5f;
    p.color = {0.4f, 1, 1, 1};
    ps->setParticles(&p, 1);
    add(0, 0.5f);
    add(-1, 0.6f);

    const DrawList& l = build();
    std::vector<float> reds;
    for (const DrawItem& item : l.items) reds.push_back(item.color.r);
    EXPECT_EQ(reds, (std::vector<float>{0.2f, 0.6f, 0.4f, 0.5f, 0.1f, 0.3f}));
    EXPECT_EQ(l.items[2].kind, DrawItem::Kind::Rect);  // a particle without a sprite
}

TEST_F(SpriteRendererTest, MainCameraIsTheFirstActiveEnabledOneInSceneOrder) {
    Sprite sprite = makeSprite(16, 16);
    addSprite("Thing", &sprite)->gameObject().setPosition({0, 0, 0});
    camera->getComponent<Camera>()->setEnabled(false);
    GameObject* inactive = engine().createObject("Inactive Camera");
    inactive->addComponent<Camera>()->setBackgroundColor({1, 0, 0, 1});
    inactive->setActive(false);
    GameObject* holder = engine().createObject("Holder");
    GameObject* second = engine().createObject("Second Camera", holder);
    auto* cam = second->addComponent<Camera>();
    cam->setBackgroundColor({0, 1, 0, 1});
    cam->setOrthographicSize(2.8125f);  // twice the zoom: 128 px per unit
    second->setPosition({1, 0, -10});
    GameObject* third = engine().createObject("Third Camera");
    third->addComponent<Camera>()->setBackgroundColor({0, 0, 1, 1});

    EXPECT_EQ(Camera::main(engine().world()), cam);
    const DrawList& l = build();
    EXPECT_EQ(l.clear, (Color{0, 1, 0, 1}));
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_NEAR(l.items[0].center.x, 640 - 128, 1e-3);
    EXPECT_NEAR(l.items[0].size.x, 128, 1e-3);
    EXPECT_EQ(cam->worldToScreen({0, 0}), l.items[0].center);
    EXPECT_EQ(cam->screenToWorld(l.items[0].center), (Vec2{0, 0}));

    // Without any camera the world is not drawn at all.
    holder->setActive(false);
    third->setActive(false);
    EXPECT_EQ(Camera::main(engine().world()), nullptr);
    EXPECT_TRUE(build().items.empty());
}

} // namespace
} // namespace eng
