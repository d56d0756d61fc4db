// A template kept ready is built ahead in quiet frames, outside every scene, so that
// instantiating it only places and wakes it. The spare must be indistinguishable from an
// instance built at the moment of use: its own objects, woken once, when it is placed, and
// never seen before that. Busy frames build nothing, each use is followed by a new spare, and
// a spare goes when its template is forgotten or its scene unloaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

struct Counted : Component {
    static inline int built = 0, freed = 0;
    ObjectRef target;
    int awakes = 0;
    Counted() { ++built; }
    ~Counted() override { ++freed; }
    void describe(Fields& f) override { f("target", target); }
    void awake() override { ++awakes; }
};

struct KeepReady : ::testing::Test {
    test::TempDir data;
    std::unique_ptr<test::TestEngine> t;
    void SetUp() override {
        test::writeFile(data.path() / "scenes/Course.json", R"({"objects": [{"name": "Keeper"}]})");
        test::writeFile(data.path() / "scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
        test::writeFile(data.path() / "templates/Room.json", R"({"name": "Room", "tag": "Old", "components": [
            {"type": "Counted", "target": "Room/Floor"}], "children": [{"name": "Floor"}]})");
        t = std::make_unique<test::TestEngine>(data.path().string());
        t->engine.types().add<Counted>("Counted");
        ASSERT_EQ(t->engine.loadSceneNow("Course"), "");
        // The file's first reading (the kept first build) is not what these tests count.
        ASSERT_EQ(t->engine.tryBuild(room()), "");
        Counted::built = Counted::freed = 0;
    }
    const Template& room() { return t->engine.resources().templateNamed("Room"); }
    GameObject* place(float x) { return t->engine.instantiate(room(), {x, 0, 0}); }
};

} // namespace

TEST_F(KeepReady, TheSpareIsBuiltInAQuietFrameAndUsedByTheNextInstance) {
    place(0);  // built at once: nothing asked for a spare yet
    t->engine.keepReady(room());
    t->engine.keepReady(room());  // asking twice keeps one
    ASSERT_EQ(Counted::built, 1);
    const size_t inScene = t->engine.allObjects().size();

    t->run(1);  // busy: it instantiated
    EXPECT_EQ(Counted::built, 1);
    t->run(1);
    EXPECT_EQ(Counted::built, 2) << "one spare, built in the first quiet frame";
    t->run(3);
    EXPECT_EQ(Counted::built, 2);
    EXPECT_EQ(t->engine.allObjects().size(), inScene) << "a spare is in no scene";

    GameObject* a = place(40);
    EXPECT_EQ(Counted::built, 2) << "the instance is the spare";
    auto* c = a->getComponent<Counted>();
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->target.get(), a->child(0));
    EXPECT_FLOAT_EQ(a->child(0)->position().x, 40);
    EXPECT_EQ(t->engine.allObjects().size(), inScene + 2);

    GameObject* b = place(80);  // no spare left: built now
    EXPECT_EQ(Counted::built, 3);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->getComponent<Counted>()->target.get(), b->child(0));
    t->run(1);
    EXPECT_EQ(Counted::built, 3);
    t->run(1);
    EXPECT_EQ(Counted::built, 4) << "a used spare is built again";
}

TEST_F(KeepReady, AFrameThatDestroysBuildsNothing) {
    GameObject* a = place(0);
    t->engine.keepReady(room());
    t->run(2);
    ASSERT_EQ(Counted::built, 2);
    GameObject* b = place(40);
    t->run(2);
    ASSERT_EQ(Counted::built, 3);
    place(80);
    t->run(1);  // busy: it instantiated
    t->engine.destroy(a->ref());
    t->run(1);
    EXPECT_EQ(Counted::built, 3) << "the destroying frame built nothing";
    t->engine.destroy(b->ref());
    t->run(1);
    EXPECT_EQ(Counted::built, 3);
    t->run(1);
    EXPECT_EQ(Counted::built, 4) << "the first quiet frame did";
}

TEST_F(KeepReady, AForgottenTemplatesSpareGoesAndTheNewFileIsBuilt) {
    t->engine.keepReady(room());
    t->run(2);
    ASSERT_EQ(Counted::built, 1);
    test::writeFile(data.path() / "templates/Room.json", R"({"name": "Room", "tag": "New"})");
    t->engine.forgetTemplate("Room");
    EXPECT_EQ(place(0)->tag(), "New");
}

TEST_F(KeepReady, ASpareGoesWithItsScene) {
    t->engine.keepReady(room());
    t->run(2);
    ASSERT_EQ(Counted::built, 1);
    ASSERT_EQ(t->engine.loadSceneNow("Other"), "");
    EXPECT_EQ(Counted::freed, 1);
    t->run(3);
    EXPECT_EQ(Counted::built, 1) << "the new scene asked for none";
    GameObject* r = place(0);
    EXPECT_EQ(Counted::built, 2);
    EXPECT_EQ(r->getComponent<Counted>()->awakes, 1);
}
