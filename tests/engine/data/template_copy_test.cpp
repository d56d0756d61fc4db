// Templates are read from their files once; each later instance is built anew from that first
// build and the values its file set, and must be what reading the file again would have made.
// Its references point at its own objects (also inside a template placed in another), its
// components are constructed for it, later changes to one instance or a placement's overrides
// never reach the next, and a template that Resources does not keep is read every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

// Fields of every kind that can refer into the file, and some that cannot.
struct Wiring : Component {
    float speed = 0;
    std::string label;
    ObjectRef target;
    Ref<Rigidbody2D> body;
    std::vector<ObjectRef> parts;
    int awakes = 0;
    int updates = 0;
    void describe(Fields& f) override {
        f("speed", speed);
        f("label", label);
        f("target", target);
        f("body", body);
        f("parts", parts);
    }
    void awake() override { ++awakes; }
    void update() override { ++updates; }
};

// What its constructor takes from the game at the moment it is built (as the runners take the
// selected skin's sprites), and something that cannot be copied at all.
struct Constructed : Component {
    static inline float current = 1;  // the game's state, changed between instances
    float taken = current;
    std::unique_ptr<int> owned = std::make_unique<int>(0);
    float speed = 0;
    ObjectRef target;
    bool vertical = true;
    void describe(Fields& f) override {
        f("speed", speed);
        f("target", target);
        // Set through a local, as some engine components read a choice.
        bool horizontal = !vertical;
        f.choice("direction", horizontal, {{"Horizontal", true}, {"Vertical", false}});
        vertical = !horizontal;
    }
};

struct Clicked : Component {
    int clicks = 0;
    void Press() { ++clicks; }
    void describe(Fields& f) override { f.method("Press", &Clicked::Press); }
};

struct TemplateCopy : ::testing::Test {
    test::TempDir data;
    std::unique_ptr<test::TestEngine> t;
    void SetUp() override {
        test::writeFile(data.path() / "scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
        test::writeFile(data.path() / "templates/Wired.json", R"({"name": "Wired", "components": [
            {"type": "Rigidbody2D"},
            {"type": "Wiring", "speed": 2.5, "label": "file", "target": "Wired/Arm", "body": "Wired",
             "parts": ["Wired/Arm", "Wired/Arm/Hand", "Wired"]}],
            "children": [{"name": "Arm", "position": [1, 0], "children": [{"name": "Hand", "active": false}]}]})");
        test::writeFile(data.path() / "templates/Held.json", R"({"name": "Held", "components": [
            {"type": "Constructed", "speed": 4, "target": "Held/Inside", "direction": "Horizontal"}],
            "children": [{"name": "Inside"}]})");
        test::writeFile(data.path() / "templates/Outer.json", R"({"name": "Outer", "children": [
            {"name": "Anchor"},
            {"template": "Wired", "name": "Inner", "overrides": {"Wiring": {"target": "Outer/Anchor", "label": "outer"}}},
            {"template": "Wired", "name": "Plain"}]})");
        test::writeFile(data.path() / "templates/Panel.json", R"({"name": "Panel", "components": [{"type": "Clicked"}],
            "children": [{"name": "Go", "components": [{"type": "Button",
                "onClick": [{"target": "Panel", "method": "Clicked.Press"}]}]}]})");
        t = std::make_unique<test::TestEngine>(data.path().string());
        t->engine.types().add<Wiring>("Wiring");
        t->engine.types().add<Constructed>("Constructed");
        t->engine.types().add<Clicked>("Clicked");
        ASSERT_EQ(t->engine.loadSceneNow("Good"), "");
    }
    GameObject* instantiate(const std::string& name, float x = 0) {
        return t->engine.instantiate(t->engine.resources().templateNamed(name), {x, 0, 0});
    }
};

// Everything a Wiring refers to is an object or component of the instance it is on.
void expectWiredTo(GameObject* root) {
    ASSERT_NE(root, nullptr);
    auto* w = root->getComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    GameObject* arm = root->child(0);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(w->target.get(), arm);
    EXPECT_EQ(w->body.get(), root->getComponent<Rigidbody2D>());
    ASSERT_EQ(w->parts.size(), 3u);
    EXPECT_EQ(w->parts[0].get(), arm);
    EXPECT_EQ(w->parts[1].get(), arm->child(0));
    EXPECT_EQ(w->parts[2].get(), root);
}

} // namespace

TEST_F(TemplateCopy, EachInstanceRefersToItsOwnObjects) {
    size_t before = t->engine.allObjects().size();
    GameObject* a = instantiate("Wired", 0);
    GameObject* b = instantiate("Wired", 10);
    GameObject* c = instantiate("Wired", 20);
    ASSERT_NE(a, b);
    for (GameObject* root : {a, b, c}) expectWiredTo(root);
    // The kept first build is in no scene: only the three instances' objects are there.
    EXPECT_EQ(t->engine.allObjects().size(), before + 9);
    EXPECT_FLOAT_EQ(b->child(0)->position().x, 11);
    EXPECT_FALSE(c->child(0)->child(0)->activeInHierarchy());
    EXPECT_TRUE(c->child(0)->activeInHierarchy());

    // Destroying one instance leaves the others' references whole.
    t->engine.destroy(a->ref());
    t->run(1);
    expectWiredTo(b);
    expectWiredTo(c);
}

TEST_F(TemplateCopy, EachInstanceWakesAndRunsOnItsOwn) {
    GameObject* a = instantiate("Wired");
    auto* wa = a->getComponent<Wiring>();
    EXPECT_EQ(wa->awakes, 1);
    t->run(3);
    GameObject* b = instantiate("Wired");
    auto* wb = b->getComponent<Wiring>();
    EXPECT_EQ(wb->awakes, 1);
    EXPECT_EQ(wb->updates, 0) << "a copy does not carry the run-time state of an earlier instance";
    t->run(2);
    EXPECT_EQ(wa->updates, 5);
    EXPECT_EQ(wb->updates, 2);
    EXPECT_EQ(wa->awakes, 1);
}

// A change made to an instance, or by a placing file's overrides, stays with that instance.
TEST_F(TemplateCopy, ChangesToOneInstanceNeverReachTheNext) {
    GameObject* first = instantiate("Wired");
    auto* w = first->getComponent<Wiring>();
    w->speed = 99;
    w->label = "changed";
    w->target = nullptr;
    first->setName("Renamed");
    first->child(0)->setLocalPosition({7, 7, 0});

    test::writeFile(data.path() / "scenes/Placing.json", R"({"objects": [
        {"name": "Elsewhere"},
        {"template": "Wired", "name": "Placed", "overrides": {"Wiring": {"speed": 7, "target": "Elsewhere"}}}]})");
    ASSERT_EQ(t->engine.loadSceneNow("Placing"), "");
    GameObject* placed = t->engine.find("Placed");
    ASSERT_NE(placed, nullptr);
    auto* pw = placed->getComponent<Wiring>();
    EXPECT_FLOAT_EQ(pw->speed, 7);
    EXPECT_EQ(pw->label, "file");
    EXPECT_EQ(pw->target.get(), t->engine.find("Elsewhere"));
    EXPECT_EQ(pw->body.get(), placed->getComponent<Rigidbody2D>());

    GameObject* next = instantiate("Wired");
    EXPECT_EQ(next->name(), "Wired");
    EXPECT_FLOAT_EQ(next->child(0)->localPosition().x, 1);
    EXPECT_FLOAT_EQ(next->child(0)->localPosition().y, 0);
    auto* nw = next->getComponent<Wiring>();
    EXPECT_FLOAT_EQ(nw->speed, 2.5f);
    EXPECT_EQ(nw->label, "file");
    expectWiredTo(next);
}

TEST_F(TemplateCopy, AButtonCallsTheComponentOfItsOwnInstance) {
    GameObject* a = instantiate("Panel");
    GameObject* b = instantiate("Panel");
    b->child(0)->getComponent<Button>()->click();
    b->child(0)->getComponent<Button>()->click();
    a->child(0)->getComponent<Button>()->click();
    EXPECT_EQ(a->getComponent<Clicked>()->clicks, 1);
    EXPECT_EQ(b->getComponent<Clicked>()->clicks, 2);
}

TEST_F(TemplateCopy, EachInstanceIsConstructedWhenItIsMade) {
    Constructed::current = 1;
    GameObject* a = instantiate("Held");
    Constructed::current = 2;
    GameObject* b = instantiate("Held");
    Constructed::current = 3;
    GameObject* c = instantiate("Held");
    float taken[] = {1, 2, 3};
    int i = 0;
    for (GameObject* root : {a, b, c}) {
        auto* k = root->getComponent<Constructed>();
        ASSERT_NE(k, nullptr);
        EXPECT_FLOAT_EQ(k->taken, taken[i++]);
        EXPECT_FLOAT_EQ(k->speed, 4);
        EXPECT_FALSE(k->vertical) << "a value read through a local is set again";
        EXPECT_EQ(k->target.get(), root->child(0));
        ASSERT_NE(k->owned, nullptr);
    }
    EXPECT_NE(a->getComponent<Constructed>()->owned.get(), b->getComponent<Constructed>()->owned.get());
    Constructed::current = 1;
}

// A template placed inside another: the placed one's references and the placing file's
// overrides both point at each instance's own objects.
TEST_F(TemplateCopy, ATemplatePlacedInAnotherRefersToTheInstanceItIsIn) {
    GameObject* a = instantiate("Outer", 0);
    GameObject* b = instantiate("Outer", 50);
    for (GameObject* root : {a, b}) {
        ASSERT_EQ(root->childCount(), 3);
        GameObject* anchor = root->child(0);
        GameObject* inner = root->child(1);
        GameObject* plain = root->child(2);
        EXPECT_EQ(inner->name(), "Inner");
        auto* w = inner->getComponent<Wiring>();
        EXPECT_EQ(w->target.get(), anchor);
        EXPECT_EQ(w->label, "outer");
        EXPECT_FLOAT_EQ(w->speed, 2.5f);
        EXPECT_EQ(w->body.get(), inner->getComponent<Rigidbody2D>());
        ASSERT_EQ(w->parts.size(), 3u);
        EXPECT_EQ(w->parts[0].get(), inner->child(0));
        EXPECT_EQ(w->parts[2].get(), inner);
        expectWiredTo(plain);
        EXPECT_EQ(plain->getComponent<Wiring>()->label, "file");
    }
    GameObject* alone = instantiate("Wired");
    expectWiredTo(alone);
    EXPECT_EQ(alone->getComponent<Wiring>()->label, "file") << "the placing file's overrides stay with it";
}

// A template that Resources does not keep (a checker's room file, a test's own) may change or
// be freed, so nothing is kept for it, whatever address it has.
TEST_F(TemplateCopy, ATemplateResourcesDoesNotKeepIsReadEveryTime) {
    Template own;
    own.name = "Wired";  // the same name as a kept one, to be sure it is not mistaken for it
    own.file = "own";
    own.root = nlohmann::json::parse(R"({"name": "Own", "components": [{"type": "Wiring", "speed": 1}]})");
    GameObject* a = t->engine.instantiate(own, {0, 0, 0});
    own.root["components"][0]["speed"] = 2;
    GameObject* b = t->engine.instantiate(own, {0, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->getComponent<Wiring>()->speed, 1);
    EXPECT_FLOAT_EQ(b->getComponent<Wiring>()->speed, 2);
    GameObject* kept = instantiate("Wired");
    EXPECT_FLOAT_EQ(kept->getComponent<Wiring>()->speed, 2.5f);
    EXPECT_EQ(kept->name(), "Wired");
}

// A broken template is never kept: every attempt fails with the same message, and a template
// that places a broken one fails too, each time.
TEST_F(TemplateCopy, ABrokenTemplateFailsEveryTime) {
    test::writeFile(data.path() / "templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Wiring", "speed": "fast"}]})");
    const Template& broken = t->engine.resources().templateNamed("Broken");
    std::string first = t->engine.tryBuild(broken);
    EXPECT_NE(first.find("field \"speed\""), std::string::npos) << first;
    EXPECT_EQ(t->engine.tryBuild(broken), first);
    size_t before = t->engine.allObjects().size();
    EXPECT_EQ(t->engine.instantiate(broken, {0, 0, 0}), nullptr);
    EXPECT_EQ(t->engine.instantiate(broken, {0, 0, 0}), nullptr);
    EXPECT_EQ(t->engine.allObjects().size(), before);
}
