// Objects placed ahead of play join the physics world at the start of the next frame: not
// before (the frame that placed them steps without them), then before anything of that frame
// runs, so a body placed on its floor stands on it from its first update. One destroyed or
// moved while it waits joins as it is then, or never.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>

#include "engine/Engine.h"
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

// A large room of static colliders joins a few a frame, and all by
// the time it said it would be out of reach; with a body among them, all at once.
TEST(InstantiateAheadLarge, StaticCollidersJoinAFewAFrameUntilTheyMustAllBeThere) {
    struct Case {
        float outOfReach;
        bool withBody;
        std::vector<int> bodiesAfterEachFrame;  // beyond the scene's own
    };
    // 20 trigger zones (each on a static body of its own); two steps a frame of 1/60 s each.
    const int k = static_cast<int>(Physics::kAdmittedPerFrame);
    const std::vector<Case> cases = {
        {1.0f, false, {k, 2 * k, 20, 20}},
        {0.04f, false, {k, 20, 20}},  // the third step would pass 0.04 s: the rest join before it
        {1.0f, true, {21, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "out of reach for " << c.outOfReach << (c.withBody ? ", with a body" : ""));
        test::TempDir data;
        test::writeFile(data.path() / "scenes/Empty.json", R"({"objects": [{"name": "Keeper"}]})");
        std::string zones;
        for (int i = 0; i < 20; ++i)
            zones += std::string(i ? "," : "") + R"({"name": "Zone)" + std::to_string(i) + R"(", "position": [)" +
                     std::to_string(i * 2) + R"(, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true}]})";
        std::string body = c.withBody ? R"(, {"name": "Crate", "position": [0, 5], "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]})" : "";
        test::writeFile(data.path() / "templates/Zones.json", R"({"name": "Zones", "children": [)" + zones + body + "]}");
        test::TestEngine t(data.path().string());
        ASSERT_EQ(t.engine.loadSceneNow("Empty"), "");
        t.run(1);
        const int before = t.engine.physics().world().GetBodyCount();
        t.engine.instantiateAhead(t.engine.resources().templateNamed("Zones"), {100, 0, 0}, c.outOfReach);
        std::vector<int> seen;
        for (size_t f = 0; f < c.bodiesAfterEachFrame.size(); ++f) {
            t.run(1);
            seen.push_back(t.engine.physics().world().GetBodyCount() - before);
        }
        EXPECT_EQ(seen, c.bodiesAfterEachFrame);
    }
}
