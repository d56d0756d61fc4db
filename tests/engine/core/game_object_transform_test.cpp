// A GameObject's transform and hierarchy as its header promises them: local values relative
// to the parent and world values through the parent chain, written in either and read back,
// children carried along when a parent moves, turns or scales, a re-parent that keeps the
// world transform, depth that parents only offset, and every world move of a watched object
// told to the World's observer. On a bare World: none of it needs a subsystem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

constexpr float kNear = 1e-4f;

void expectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kNear) << what;
    EXPECT_NEAR(got.y, want.y, kNear) << what;
    EXPECT_NEAR(got.z, want.z, kNear) << what;
}

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kNear) << what;
    EXPECT_NEAR(got.y, want.y, kNear) << what;
}

// A parent at (2, 3, 1), turned a quarter turn anticlockwise and scaled (2, 3), with one child.
struct Family {
    World world;
    GameObject* parent = world.createObject("Parent");
    GameObject* child = world.createObject("Child", parent);
    Family() {
        parent->setLocalPosition({2, 3, 1});
        parent->setLocalRotation(90);
        parent->setLocalScale({2, 3, 1});
    }
};

TEST(GameObjectTransform, ARootsLocalValuesAreItsWorldValues) {
    World world;
    GameObject* o = world.createObject("Root");
    EXPECT_EQ(o->position(), (Vec3{0, 0, 0})) << "a new object stands at the origin";
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
    o->setPosition({1.5f, -2, 4});
    EXPECT_EQ(o->localPosition(), (Vec3{1.5f, -2, 4}));
    o->setLocalPosition({-7, 0.25f, 2});
    EXPECT_EQ(o->position(), (Vec3{-7, 0.25f, 2}));
    o->setRotation(30);
    EXPECT_EQ(o->localRotation(), 30);
    o->setLocalRotation(-45);
    EXPECT_EQ(o->rotation(), -45);
    o->setLocalScale({2, -1, 5});
    EXPECT_EQ(o->lossyScale(), (Vec2{2, -1})) << "a negative scale stays: it mirrors the drawing";
    expectNear(o->worldMatrix().apply({0, 0}), {-7, 0.25f}, "the matrix carries the position");
}

TEST(GameObjectTransform, AChildsWorldValuesGoThroughItsParent) {
    Family f;
    f.child->setLocalPosition({1, 1, 0.5f});
    f.child->setLocalRotation(30);
    f.child->setLocalScale({0.5f, 2, 1});
    // (1, 1) scaled by (2, 3) is (2, 3); a quarter turn makes it (-3, 2); then moved by (2, 3).
    expectNear(f.child->position(), {-1, 5, 1.5f}, "position");
    EXPECT_NEAR(f.child->rotation(), 120, kNear);
    expectNear(f.child->lossyScale(), {1, 6}, "scale");
    expectNear(f.child->worldMatrix().apply({0, 0}), {-1, 5}, "the matrix maps the child's origin");
    EXPECT_EQ(f.child->localPosition(), (Vec3{1, 1, 0.5f})) << "local values stay as written";

    // Written in the world, read back in the world; the local values are what it takes.
    f.child->setPosition({4, 7, -2});
    expectNear(f.child->position(), {4, 7, -2}, "position read back");
    expectNear(f.child->localPosition(), {2, -2.0f / 3, -3}, "local position");
    f.child->setRotation(200);
    EXPECT_NEAR(f.child->rotation(), 200, kNear);
    EXPECT_NEAR(f.child->localRotation(), 110, kNear);
}

TEST(GameObjectTransform, MovingTurningOrScalingAParentCarriesItsChildren) {
    Family f;
    GameObject* grandchild = f.world.createObject("Grandchild", f.child);
    f.child->setLocalPosition({1, 0, 0});
    grandchild->setLocalPosition({0, 1, 0});
    const Vec3 before = grandchild->position();

    f.parent->setPosition({12, -7, 1});
    expectNear(grandchild->position(), {before.x + 10, before.y - 10, before.z}, "moved with the parent");
    EXPECT_EQ(grandchild->localPosition(), (Vec3{0, 1, 0})) << "only the parent's values change";

    // A further quarter turn swings the child (2 units along the parent's turned x axis) round.
    expectNear(f.child->position(), {12, -5, 1}, "before the turn");
    f.parent->setLocalRotation(180);
    expectNear(f.child->position(), {10, -7, 1}, "after the turn");
    EXPECT_NEAR(f.child->rotation(), 180, kNear);

    f.parent->setLocalScale({4, 3, 1});
    expectNear(f.child->position(), {8, -7, 1}, "scaled out along the axis");
    expectNear(grandchild->lossyScale(), {4, 3}, "scales multiply down the chain");
}

TEST(GameObjectTransform, DepthIsOnlyOffsetByParents) {
    Family f;
    f.parent->setLocalScale({2, 3, 10});
    f.child->setLocalPosition({0, 0, 0.5f});
    EXPECT_NEAR(f.child->position().z, 1.5f, kNear) << "neither scaled nor turned";
    f.child->setPosition({0, 0, -4});
    EXPECT_NEAR(f.child->localPosition().z, -5, kNear);
}

TEST(GameObjectHierarchy, AReparentKeepsTheWorldTransformAndTheChildOrder) {
    Family f;
    GameObject* other = f.world.createObject("Other");
    other->setLocalPosition({-5, 1, 0});
    other->setLocalRotation(-30);
    other->setLocalScale({0.5f, 0.5f, 1});
    GameObject* first = f.world.createObject("First", other);
    f.child->setLocalPosition({1, 2, 0.5f});
    f.child->setLocalRotation(10);
    const Vec3 at = f.child->position();
    const float turned = f.child->rotation();
    const Vec2 scale = f.child->lossyScale();

    f.child->setParent(other);
    EXPECT_EQ(f.child->parent(), other);
    EXPECT_EQ(f.parent->childCount(), 0);
    EXPECT_EQ(other->children(), (std::vector<GameObject*>{first, f.child})) << "a new child comes last";
    expectNear(f.child->position(), at, "world position kept");
    EXPECT_NEAR(f.child->rotation(), turned, kNear);
    expectNear(f.child->lossyScale(), scale, "world scale kept");

    f.child->setParent(nullptr);
    EXPECT_EQ(f.child->parent(), nullptr);
    EXPECT_EQ(f.child->root(), f.child);
    EXPECT_EQ(f.world.roots().back(), f.child) << "a new root comes last";
    expectNear(f.child->position(), at, "world position kept as a root");
    expectNear(f.child->localPosition(), at, "a root's local position is its world position");

    // A parent cannot go under its own descendant: nothing changes.
    f.child->setParent(f.parent);
    f.parent->setParent(f.child);
    EXPECT_EQ(f.parent->parent(), nullptr);
    EXPECT_EQ(f.child->parent(), f.parent);
    EXPECT_EQ(f.child->root(), f.parent);
}

TEST(GameObjectHierarchy, ChildrenByIndexAndNameAndTheActiveChain) {
    World world;
    GameObject* parent = world.createObject("Parent");
    GameObject* a = world.createObject("A", parent);
    GameObject* b = world.createObject("B", parent);
    GameObject* b2 = world.createObject("B", parent);
    world.createObject("Deep", a);
    EXPECT_EQ(parent->child(0), a);
    EXPECT_EQ(parent->child(2), b2);
    EXPECT_EQ(parent->child(3), nullptr);
    EXPECT_EQ(parent->child(-1), nullptr);
    EXPECT_EQ(parent->findChild("B"), b) << "the first child of that name";
    EXPECT_EQ(parent->findChild("Deep"), nullptr) << "children only, not their children";

    parent->setActive(false);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_FALSE(a->child(0)->activeInHierarchy());
    a->setParent(nullptr);
    EXPECT_TRUE(a->activeInHierarchy()) << "out from under the inactive parent";
    EXPECT_TRUE(a->child(0)->activeInHierarchy());
    parent->setActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
}

struct Moves : MoveObserver {
    std::vector<std::string> seen;
    void objectMoved(GameObject& o) override { seen.push_back(o.name()); }
};

TEST(GameObjectTransform, AWatchedObjectsWorldMovesAreTold) {
    Family f;
    Moves moves;
    f.world.setMoveObserver(&moves);
    GameObject* grandchild = f.world.createObject("Grandchild", f.child);
    grandchild->watch();

    f.parent->setLocalPosition({0, 0, 0});
    f.child->setLocalRotation(45);
    grandchild->setLocalScale({2, 2, 1});
    grandchild->setLocalScale({2, 2, 1});  // no change, nothing told
    f.child->setLocalPosition({0, 0, 0});  // already there
    EXPECT_EQ(moves.seen, (std::vector<std::string>{"Grandchild", "Grandchild", "Grandchild"}));

    // Each watch() is undone by one unwatch(); an unwatched object is not told about.
    grandchild->watch();
    grandchild->unwatch();
    f.parent->setLocalRotation(10);
    grandchild->unwatch();
    f.parent->setLocalRotation(20);
    EXPECT_EQ(moves.seen.size(), 4u);
    f.world.setMoveObserver(nullptr);
}

} // namespace
