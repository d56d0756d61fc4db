// Finding components by type. Lookups are remembered per object, so the answers must follow
// the object's components as they are added, for any number of types asked about, base types
// and types the object lacks included.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
} // namespace

TEST(GameObjectComponents, LookupsFollowTheComponentsAsTheyAreAdded) {
    test::TestEngine t;
    GameObject* o = t.engine.createObject("Thing");
    // Asked before they exist: none, and asked again still none.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o->getComponent<Base>(), nullptr);
        EXPECT_EQ(o->getComponent<Derived>(), nullptr);
        EXPECT_EQ(o->getComponent<Rigidbody2D>(), nullptr);
    }
    Derived* d = o->addComponent<Derived>();
    EXPECT_EQ(o->getComponent<Derived>(), d);
    EXPECT_EQ(o->getComponent<Base>(), d) << "a base type finds the derived component";
    EXPECT_EQ(o->getComponent<Component>(), d);
    EXPECT_EQ(o->getComponent<Other>(), nullptr);

    Other* other = o->addComponent<Other>();
    o->addComponent<Base>();
    // More types than are remembered at once, asked round and round: every answer stays right.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(o->getComponent<Other>(), other);
        EXPECT_EQ(o->getComponent<Base>(), d) << "the first one that is a Base";
        EXPECT_EQ(o->getComponent<Derived>(), d);
        EXPECT_EQ(o->getComponent<Rigidbody2D>(), nullptr);
        EXPECT_EQ(o->getComponent<BoxCollider2D>(), nullptr);
        EXPECT_EQ(o->getComponent<SpriteRenderer>(), nullptr);
        EXPECT_EQ(o->getComponent<WorldDrawable>(), nullptr);
    }
    auto* body = o->addComponent<Rigidbody2D>();
    EXPECT_EQ(o->getComponent<Rigidbody2D>(), body);

    // Another object's answers are its own.
    GameObject* p = t.engine.createObject("Plain");
    EXPECT_EQ(p->getComponent<Other>(), nullptr);
    EXPECT_EQ(p->getComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(o->getComponent<Other>(), other);
}
