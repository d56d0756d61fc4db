// Objects placed ahead of play join the physics world at the start of the next frame: not
// before (the frame that placed them steps without them), then before anything of that frame
// runs, so a body placed on its floor stands on it from its first update. One destroyed or
// moved while it waits joins as it is then, or never.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

// Reads the body's vertical velocity in its first update.
struct FirstUpdate : Component {
    float vy = -1;
    bool seen = false;
    void update() override {
        if (seen) return;
        seen = true;
        vy = gameObject().getComponent<Rigidbody2D>()->velocity().y;
    }
};

struct InstantiateAhead : ::testing::Test {
    test::TempDir data;
    std::unique_ptr<test::TestEngine> t;
    void SetUp() override {
        test::writeFile(data.path() / "scenes/Empty.json", R"({"objects": [{"name": "Keeper"}]})");
        // A floor with a crate resting on it (the crate's bottom on the floor's top).
        test::writeFile(data.path() / "templates/Yard.json", R"({"name": "Yard", "children": [
            {"name": "Floor", "position": [0, -0.5], "scale": [20, 1, 1], "components": [{"type": "BoxCollider2D"}]},
            {"name": "Crate", "position": [0, 0.5], "components": [
                {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "BoxCollider2D"}, {"type": "FirstUpdate"}]}]})");
        t = std::make_unique<test::TestEngine>(data.path().string());
        t->engine.types().add<FirstUpdate>("FirstUpdate");
        ASSERT_EQ(t->engine.loadSceneNow("Empty"), "");
        t->run(1);
    }
    GameObject* placeAhead(float x) {
        return t->engine.instantiateAhead(t->engine.resources().templateNamed("Yard"), {x, 0, 0}, 1);
    }
    int bodies() { return t->engine.physics().world().GetBodyCount(); }
};

} // namespace

TEST_F(InstantiateAhead, ItsPhysicsJoinsAtTheNextFrameAndStandsFromTheFirstUpdate) {
    const int before = bodies();
    GameObject* yard = placeAhead(100);
    EXPECT_EQ(bodies(), before) << "nothing in the world until the next frame";
    GameObject* crate = yard->findChild("Crate");
    t->run(1);
    EXPECT_EQ(bodies(), before + 2);  // the crate's body and the floor's
    auto* first = crate->getComponent<FirstUpdate>();
    ASSERT_TRUE(first->seen);
    EXPECT_EQ(first->vy, 0.0f) << "standing on its floor from its first update";
    t->run(30);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
}

TEST_F(InstantiateAhead, MovedWhileWaitingItJoinsWhereItIsDestroyedItNeverJoins) {
    const int before = bodies();
    GameObject* moved = placeAhead(100);
    moved->setPosition({200, 3, 0});
    GameObject* gone = placeAhead(300);
    t->engine.destroy(gone->ref());
    t->run(1);
    EXPECT_EQ(bodies(), before + 2);
    t->run(30);
    GameObject* crate = moved->findChild("Crate");
    EXPECT_NEAR(crate->position().x, 200, 1e-4f);
    EXPECT_NEAR(crate->position().y, 3.5f, 0.02f) << "on its floor, moved with it";
}

TEST_F(InstantiateAhead, ABodyAddedAboveWaitingCollidersTakesThemOnlyWhenTheyJoin) {
    const int before = bodies();
    GameObject* yard = placeAhead(100);
    auto* rb = t->engine.addComponent<Rigidbody2D>(*yard);  // not placed ahead: in the world now
    rb->setGravityScale(0);
    EXPECT_EQ(rb->body()->GetFixtureList(), nullptr) << "the floor still waits";
    t->run(1);
    EXPECT_EQ(bodies(), before + 2);  // the yard's body, carrying the floor, and the crate's
    int fixtures = 0;
    for (b2Fixture* f = rb->body()->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    EXPECT_EQ(fixtures, 1);
}

namespace {
// Places a crate ahead when something first enters its zone, in the middle of the physics.
struct Placer : Component {
    float outOfReach = 0;
    GameObject* placed = nullptr;
    void onTriggerEnter(const Contact&) override {
        if (!placed)
            placed = engine().instantiateAhead(engine().resources().templateNamed("Crate"), {50, 10, 0}, outOfReach);
    }
};
} // namespace

// A frame of 0.1 game seconds is six steps of 1/60: a crate placed before the first, out of
// reach for 0.04 s, waits through two, joins before the third (which would take it past
// 0.04 s) and falls through the last four; one out of reach for longer waits for the next
// frame.
TEST(InstantiateAheadInALongFrame, WaitsOnlyAsLongAsItIsOutOfReach) {
    for (float outOfReach : {0.04f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "out of reach for " << outOfReach);
        test::TempDir data;
        test::writeFile(data.path() / "scenes/Empty.json", R"({"objects": [{"name": "Keeper"}]})");
        test::writeFile(data.path() / "templates/Crate.json",
                        R"({"name": "Crate", "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]})");
        test::TestEngine t(data.path().string(), 0.1);
        ASSERT_EQ(t.engine.loadSceneNow("Empty"), "");
        GameObject* zone = t.engine.createObject("Zone");
        t.engine.addComponent<BoxCollider2D>(*zone)->setTrigger(true);
        auto* placer = t.engine.addComponent<Placer>(*zone);
        placer->outOfReach = outOfReach;
        GameObject* mover = t.engine.createObject("Mover");
        t.engine.addComponent<Rigidbody2D>(*mover)->setGravityScale(0);
        t.engine.addComponent<BoxCollider2D>(*mover);
        t.run(1);
        ASSERT_NE(placer->placed, nullptr);
        auto* crate = placer->placed->getComponent<Rigidbody2D>();
        if (outOfReach < 0.1f) {
            EXPECT_NE(crate->body(), nullptr);
            EXPECT_NEAR(crate->velocity().y, -9.81f * 4 / 60, 1e-3f);
        } else {
            EXPECT_EQ(crate->body(), nullptr);
            EXPECT_EQ(placer->placed->position().y, 10);
            t.run(1);
            EXPECT_NE(crate->body(), nullptr);
        }
    }
}
