// What is drawn is where it collides: for every object of every template that carries both a
// sprite and a collider, the drawn rectangle and the colliders' bounds agree, or differ only by
// a margin stated here with its reason. A sprite drawn half a cell below its collider shows as
// a gap under a column of switch cubes and cubes sunk into the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/data/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/state/S_Instance.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    float left, bottom, right, top;
};

std::string describe(const Box& b) {
    std::ostringstream s;
    s << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
    return s.str();
}

// The rectangle the renderer fills, by SpriteRenderer.h's contract: the sprite's pivot on the
// object's position, its world size (or the tiled area) times the object's scale.
Box drawn(const eng::GameObject& o, const eng::SpriteRenderer& r) {
    const eng::Vec2 scale = o.lossyScale();
    const eng::Vec2 local = r.drawMode() == eng::SpriteRenderer::DrawMode::Tiled ? r.size() : r.sprite()->worldSize();
    const float w = local.x * std::abs(scale.x), h = local.y * std::abs(scale.y);
    const eng::Vec3 p = o.position();
    const eng::Vec2 pivot = r.sprite()->pivot;
    // A mirrored axis puts the pivot's share on the other side.
    const float px = scale.x < 0 ? 1 - pivot.x : pivot.x, py = scale.y < 0 ? 1 - pivot.y : pivot.y;
    return {p.x - px * w, p.y - py * h, p.x + (1 - px) * w, p.y + (1 - py) * h};
}

// The bounds of the object's colliders: the solid ones, or the triggers when it has only those.
std::optional<Box> collided(const eng::GameObject& o) {
    std::optional<Box> solid, trigger;
    const eng::Vec2 scale = o.lossyScale();
    const eng::Vec3 p = o.position();
    for (const auto& c : o.components()) {
        auto* collider = dynamic_cast<const eng::Collider2D*>(c.get());
        if (!collider) continue;
        eng::Vec2 half;
        if (auto* box = dynamic_cast<const eng::BoxCollider2D*>(collider)) half = {box->size().x / 2, box->size().y / 2};
        else if (auto* capsule = dynamic_cast<const eng::CapsuleCollider2D*>(collider))
            half = {capsule->size().x / 2, capsule->size().y / 2};
        else if (auto* circle = dynamic_cast<const eng::CircleCollider2D*>(collider))
            half = {circle->radius(), circle->radius()};
        else
            continue;
        const float cx = p.x + collider->offset().x * scale.x, cy = p.y + collider->offset().y * scale.y;
        const float hx = half.x * std::abs(scale.x), hy = half.y * std::abs(scale.y);
        Box b{cx - hx, cy - hy, cx + hx, cy + hy};
        std::optional<Box>& into = collider->isTrigger() ? trigger : solid;
        if (!into) into = b;
        else into = Box{std::min(into->left, b.left), std::min(into->bottom, b.bottom), std::max(into->right, b.right),
                        std::max(into->top, b.top)};
    }
    return solid ? solid : trigger;
}

// Intended differences, drawn minus collided per edge (left, bottom, right, top), in units.
struct Margin {
    const char* why;
    Box by;
};
const std::map<std::string, Margin> kMargins = {
    {"Baril", {"the hit box sits inside the drawn staves and lid, so a graze of the outline is no hit",
               {-0.1f, 0, 0.1f, 0.1f}}},
    {"Bumper", {"the spring's coil is drawn above the pad it launches from", {-0.05f, 0, 0.05f, 0.2f}}},
    {"Vent", {"the trigger is the updraft over the grate, not the grate", {0, 0, 0, -4}}},
};

constexpr float kSame = 0.02f;  // under a third of a sprite pixel at 16 pixels a unit

TEST(SpritesAndColliders, WhatIsDrawnIsWhereItCollides) {
    test::TestEngine t(test::gameData());
    S_Instance::Reset();
    registerGameTypes(t.engine);
    resolveStartingSkin(t.engine);
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(fs::path(test::gameData()) / "templates"))
        if (f.path().extension() == ".json" && f.path().stem().string().rfind("UI_", 0) != 0)
            names.push_back(f.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 20u);
    int compared = 0;
    for (const std::string& name : names) {
        eng::GameObject* root = t.engine.instantiate(t.engine.resources().templateNamed(name), {0, 0, 0});
        ASSERT_NE(root, nullptr) << name;
        for (eng::GameObject* o : t.engine.allObjects()) {
            if (o->root() != root) continue;
            auto* r = o->getComponent<eng::SpriteRenderer>();
            std::optional<Box> c = collided(*o);
            if (!r || !r->sprite() || !c) continue;
            ++compared;
            const std::string path = name + (o == root ? "" : "/" + o->name());
            SCOPED_TRACE(path);
            const Box d = drawn(*o, *r);
            Box want{0, 0, 0, 0};
            if (auto m = kMargins.find(path); m != kMargins.end()) want = m->second.by;
            const Box diff{d.left - c->left, d.bottom - c->bottom, d.right - c->right, d.top - c->top};
            EXPECT_TRUE(std::abs(diff.left - want.left) < kSame && std::abs(diff.bottom - want.bottom) < kSame &&
                        std::abs(diff.right - want.right) < kSame && std::abs(diff.top - want.top) < kSame)
                << "drawn " << describe(d) << ", collides " << describe(*c) << ", off by " << describe(diff);
        }
        t.engine.destroy(root);
        t.run(1);
    }
    EXPECT_GE(compared, 10);
}

// A seesaw placed with its root (the cell's bottom centre) at (3, 2).
struct Seesaw {
    Seesaw() : t(test::gameData()) {
        S_Instance::Reset();
        registerGameTypes(t.engine);
        root = t.engine.instantiate(t.engine.resources().templateNamed("Balance"), {3, 2, 0});
        pivot = root ? root->findChild("Pivot") : nullptr;
        plank = root ? root->findChild("Plank") : nullptr;
    }
    Box wedge() const { return drawn(*pivot, *pivot->getComponent<eng::SpriteRenderer>()); }
    test::TestEngine t;
    eng::GameObject* root = nullptr;
    eng::GameObject* pivot = nullptr;
    eng::GameObject* plank = nullptr;
};

// The seesaw's wedge has no collider of its own, but the plank turns on its tip: it stands on
// the cell's floor with its tip at the hinge, the pivot body's place.
TEST(SpritesAndColliders, TheSeesawsWedgeStandsOnTheFloorUnderItsHinge) {
    Seesaw s;
    ASSERT_NE(s.pivot, nullptr);
    const Box wedge = s.wedge();
    EXPECT_NEAR(wedge.bottom, 2, kSame) << describe(wedge);
    EXPECT_NEAR(wedge.top, s.pivot->position().y, kSame) << describe(wedge);
    EXPECT_NEAR((wedge.left + wedge.right) / 2, 3, kSame) << describe(wedge);
}

// The plank (drawn where it collides, as every template's object) lies on the wedge: level,
// its collider's underside on the drawn tip and centred over it. It turns about the tip, so
// its low end comes down on the floor at asin(tip height / half length): a real tip, short of
// the 20-degree clamp. A plank hung higher would stop in the air and leave room to run under.
TEST(SpritesAndColliders, TheSeesawsPlankLiesOnTheWedgesTipAndTipsDownToTheFloor) {
    Seesaw s;
    ASSERT_NE(s.pivot, nullptr);
    ASSERT_NE(s.plank, nullptr);
    const Box wedge = s.wedge();
    const std::optional<Box> solid = collided(*s.plank);
    ASSERT_TRUE(solid);
    EXPECT_NEAR(solid->bottom, wedge.top, kSame) << describe(*solid) << " on " << describe(wedge);
    EXPECT_NEAR((solid->left + solid->right) / 2, (wedge.left + wedge.right) / 2, kSame);
    const float halfLength = (solid->right - solid->left) / 2, height = wedge.top - wedge.bottom;
    ASSERT_LT(height, halfLength);
    const float touchdown = std::asin(height / halfLength) * 180 / 3.14159265f;
    EXPECT_GT(touchdown, 15) << "tips " << touchdown << " degrees";
    EXPECT_LE(touchdown, 20) << "tips " << touchdown << " degrees";
}

} // namespace
