// Which object `find` and `findWithTag` return when a name or tag repeats: the first active
// one in scene order. That order is depth first: the active scene's roots in the order they
// became roots, then the roots kept across scene loads; under each object, the object
// itself, then its children in their order, each with its whole subtree before the next.
// An inactive object is passed over together with everything under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

// An object whose tag is its name, so one table checks both lookups.
GameObject* make(World& world, const char* name, GameObject* parent = nullptr) {
    GameObject* o = world.createObject(name, parent);
    o->setTag(name);
    return o;
}

struct FindCase {
    const char* name;
    // Builds the world and returns the object `find("X")` must return (nullptr: none).
    std::function<GameObject*(World&)> build;
};

const FindCase kCases[] = {
    {"an earlier root before a later root's child",
     [](World& w) {
         GameObject* x = make(w, "X");
         make(w, "X", make(w, "P"));
         return x;
     }},
    {"an earlier root's child before a later root",
     [](World& w) {
         GameObject* x = make(w, "X", make(w, "P"));
         make(w, "X");
         return x;
     }},
    {"a parent before its own children",
     [](World& w) {
         GameObject* x = make(w, "X");
         make(w, "X", x);
         return x;
     }},
    {"depth first: a grandchild before its parent's later sibling",
     [](World& w) {
         GameObject* p = make(w, "P");
         GameObject* deep = make(w, "X", make(w, "Q", p));
         make(w, "X", p);
         return deep;
     }},
    {"children in their order",
     [](World& w) {
         GameObject* p = make(w, "P");
         make(w, "Y", p);
         GameObject* x = make(w, "X", p);
         make(w, "X", p);
         return x;
     }},
    {"an inactive object is passed over",
     [](World& w) {
         make(w, "X")->setActive(false);
         return make(w, "X", make(w, "P"));
     }},
    {"so is everything under an inactive object, active or not",
     [](World& w) {
         GameObject* p = make(w, "P");
         make(w, "X", p);
         p->setActive(false);
         return make(w, "X");
     }},
    {"the active scene's roots before the roots kept across loads",
     [](World& w) {
         w.dontDestroyOnLoad(make(w, "X"));
         return make(w, "X");
     }},
    {"an object made a root comes after the roots before it",
     [](World& w) {
         GameObject* moved = make(w, "X", make(w, "P"));
         GameObject* x = make(w, "X");
         moved->setParent(nullptr);
         return x;
     }},
    {"a child moved to another parent comes after that parent's children",
     [](World& w) {
         GameObject* moved = make(w, "X", make(w, "P"));
         GameObject* q = make(w, "Q");
         GameObject* x = make(w, "X", q);
         moved->setParent(q);
         return x;
     }},
    {"none at all",
     [](World& w) {
         make(w, "Y", make(w, "P"));
         make(w, "x");  // names are matched exactly
         return static_cast<GameObject*>(nullptr);
     }},
};

TEST(WorldFind, TheFirstActiveObjectInSceneOrder) {
    for (const FindCase& c : kCases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* want = c.build(world);
        EXPECT_EQ(world.find("X"), want);
        EXPECT_EQ(world.findWithTag("X"), want) << "tags are looked up in the same order";
    }
}

// allObjects walks the same order, inactive objects included.
TEST(WorldFind, EveryObjectIsListedInTheSameOrder) {
    World world;
    GameObject* p = make(world, "P");
    GameObject* q = make(world, "Q", p);
    make(world, "Q1", q);
    make(world, "P2", p)->setActive(false);
    world.dontDestroyOnLoad(make(world, "Kept"));
    make(world, "R");
    make(world, "R1", world.find("R"));
    std::vector<std::string> names;
    for (GameObject* o : world.allObjects()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"P", "Q", "Q1", "P2", "R", "R1", "Kept"}));
}

} // namespace
