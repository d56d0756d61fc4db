// The Box2D bridge: contact normals, resting bodies, seams, triggers and one-way platforms.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestEngine.h"

using namespace eng;
using namespace physics_fixture;

namespace {

// Moves the runner right by `speed` per second each frame, as the runner's controller does,
// and calls `check` after every frame.
template <class Check>
void runAlong(test::TestEngine& t, Runner& r, float speed, int frames, Check check) {
    for (int i = 0; i < frames; ++i) {
        t.run(1);
        Vec3 p = r.object->position();
        r.object->setPosition({p.x + speed * t.engine.time().deltaTime(), p.y, 0});
        check(i);
    }
}

} // namespace

TEST(Physics, ContactNormalsPointFromTheOtherObjectTowardsThisOne) {
    test::TestEngine t;
    GameObject* floor = floorPiece(t.engine, -5, 5);
    auto* floorWatch = t.engine.addComponent<Watch>(*floor);
    Runner r = runner(t.engine, 0, 2, false);
    t.run(30);
    ASSERT_EQ(r.watch->count("enter"), 1);
    EXPECT_NEAR(r.watch->seen[0].normal.y, 1, 1e-5);
    EXPECT_NEAR(r.watch->seen[0].normal.x, 0, 1e-5);
    EXPECT_EQ(r.watch->seen[0].tag, "Ground");
    ASSERT_EQ(floorWatch->count("enter"), 1);
    EXPECT_NEAR(floorWatch->seen[0].normal.y, -1, 1e-5);
    EXPECT_EQ(floorWatch->seen[0].tag, "Player_Pawn");
}

TEST(Physics, ARestingBodyReadsExactlyZeroVerticalVelocity) {
    test::TestEngine t;
    floorPiece(t.engine, -50, 50);
    Runner r = runner(t.engine, 0, 0.5f);
    t.run(5);
    for (int i = 0; i < 300; ++i) {
        t.run(1);
        ASSERT_EQ(r.body->velocity().y, 0.0f) << "frame " << i;
    }
}

// Seams between floor pieces: the same tag (merged into one run) and different tags (two
// separate fixtures). At every phase of the crossing the runner keeps an exact resting
// velocity and never touches anything from the side.
TEST(Physics, RunningAcrossSeamsStaysLevelAndNeverHitsASide) {
    struct Case {
        const char* secondTag;
        bool capsule;
    } cases[] = {{"Ground", true}, {"Ground", false}, {"Platform", true}};
    for (const Case& c : cases) {
        for (int phase = 0; phase < 12; ++phase) {
            test::TestEngine t;
            float seam = 10 + phase * 0.029f;
            floorPiece(t.engine, -20, seam);
            floorPiece(t.engine, seam, seam + 5, c.secondTag);
            floorPiece(t.engine, seam + 5, seam + 30);
            Runner r = runner(t.engine, 0, 0.5f, c.capsule);
            t.run(3);
            runAlong(t, r, 10, 120, [&](int frame) {
                ASSERT_EQ(r.body->velocity().y, 0.0f)
                    << c.secondTag << " phase " << phase << " frame " << frame << " x " << r.object->position().x;
            });
            for (const Watch::Seen& s : r.watch->seen)
                EXPECT_LT(std::fabs(s.normal.x), 0.6f) << c.secondTag << " phase " << phase;
            if (std::string(c.secondTag) == "Ground") {
                // One run of floor: one contact from start to end.
                EXPECT_EQ(r.watch->count("enter"), 1) << "phase " << phase;
                EXPECT_EQ(r.watch->count("exit"), 0) << "phase " << phase;
            }
        }
    }
}

TEST(Physics, RunningIntoAWallGivesANormalAgainstTheRunningDirection) {
    test::TestEngine t;
    floorPiece(t.engine, -20, 20);
    GameObject* wall = t.engine.createObject("Wall");
    wall->setLocalScale({2, 4, 1});
    wall->setPosition({5, 2, 0});
    t.engine.addComponent<BoxCollider2D>(*wall);
    Runner r = runner(t.engine, 0, 0.5f);
    t.run(3);
    runAlong(t, r, 10, 30, [](int) {});
    bool hit = false;
    for (const Watch::Seen& s : r.watch->seen) hit = hit || (s.what == "enter" && s.normal.x < -0.6f);
    EXPECT_TRUE(hit);
}

TEST(Physics, LosingAFloorPieceBehindKeepsTheContactAhead) {
    test::TestEngine t;
    GameObject* behind = floorPiece(t.engine, -20, 5);
    floorPiece(t.engine, 5, 60);
    Runner r = runner(t.engine, 0, 0.5f);
    t.run(3);
    runAlong(t, r, 10, 30, [](int) {});  // now well past x = 5
    t.engine.destroy(behind->ref());
    runAlong(t, r, 10, 30, [&](int frame) { ASSERT_EQ(r.body->velocity().y, 0.0f) << frame; });
    EXPECT_EQ(r.watch->count("exit"), 0);
    EXPECT_EQ(r.watch->count("enter"), 1);
}

TEST(Physics, MovingTheWholeWorldKeepsFloorsMergedAndTheRunnerResting) {
    test::TestEngine t;
    std::vector<GameObject*> floors{floorPiece(t.engine, -20, 5), floorPiece(t.engine, 5, 60)};
    Runner r = runner(t.engine, 0, 0.5f);
    t.run(10);
    // A floating-origin shift: every root object moves left by the same amount.
    for (GameObject* o : t.engine.roots()) {
        Vec3 p = o->position();
        o->setPosition({p.x - 3, p.y, 0});
    }
    runAlong(t, r, 10, 60, [&](int frame) { ASSERT_EQ(r.body->velocity().y, 0.0f) << frame; });
    EXPECT_EQ(r.watch->count("exit"), 0);
}

namespace {
// The names of the colliders whose fixtures overlap a small box around `at`.
std::vector<std::string> collidersAt(Engine& e, Vec2 at) {
    struct Found : b2QueryCallback {
        std::vector<b2Fixture*> fixtures;
        bool ReportFixture(b2Fixture* f) override {
            fixtures.push_back(f);
            return true;
        }
    } found;
    b2AABB box;
    box.lowerBound.Set(at.x - 0.05f, at.y - 0.05f);
    box.upperBound.Set(at.x + 0.05f, at.y + 0.05f);
    e.physics().world().QueryAABB(&found, box);
    std::vector<std::string> names;
    for (b2Fixture* f : found.fixtures) names.push_back(e.physics().colliderAt(f, at.x)->gameObject().name());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(Physics, ShiftingTheOriginMovesBodiesInPlaceAndPutsBackWhatTheGameLeft) {
    test::TestEngine t;
    floorPiece(t.engine, -20, 5);
    floorPiece(t.engine, 5, 300);
    Runner r = runner(t.engine, 160, 0.5f);
    GameObject* zone = t.engine.createObject("Zone");
    zone->setPosition({170, 1, 0});
    zone->setLocalScale({40, 4, 1});
    auto* box = t.engine.addComponent<BoxCollider2D>(*zone);
    box->setTrigger(true);
    GameObject* post = t.engine.createObject("Post");
    post->setPosition({200, 3, 0});
    t.engine.addComponent<BoxCollider2D>(*post);
    t.run(30);
    ASSERT_EQ(r.watch->count("trigger-enter"), 1);
    const float restingY = r.object->position().y;

    // The game shifts every root but the post by -150.
    t.engine.physics().shiftOrigin({-150, 0});
    for (GameObject* o : t.engine.roots()) {
        if (o == post) continue;
        Vec3 p = o->position();
        o->setPosition({p.x - 150, p.y, 0});
    }
    runAlong(t, r, 10, 30, [&](int frame) { ASSERT_EQ(r.body->velocity().y, 0.0f) << frame; });
    EXPECT_EQ(r.watch->count("exit"), 0);
    EXPECT_EQ(r.watch->count("enter"), 1);
    EXPECT_EQ(r.watch->count("trigger-enter"), 1);
    EXPECT_EQ(collidersAt(t.engine, {5, 1}), std::vector<std::string>{"Zone"});
    EXPECT_EQ(collidersAt(t.engine, {200, 3}), std::vector<std::string>{"Post"}) << "the post stays where its object is";
    EXPECT_EQ(collidersAt(t.engine, {50, 3}), std::vector<std::string>{});
    EXPECT_EQ(collidersAt(t.engine, {100, -0.5f}), std::vector<std::string>{"Floor"});
    EXPECT_EQ(collidersAt(t.engine, {250, -0.5f}), std::vector<std::string>{}) << "the merged floor moved with its pieces";
    EXPECT_EQ(r.object->position().y, restingY);
}

namespace {
// Looks into the world from its update, as game code does, at the points it is given.
struct Looker : Component {
    std::vector<Vec2> at;
    std::vector<std::vector<std::string>> seen;
    void update() override {
        seen.clear();
        for (Vec2 p : at) seen.push_back(collidersAt(engine(), p));
    }
};
} // namespace

TEST(Physics, AFloorsDestroyedEndIsGoneBeforeAnythingLooksOrSteps) {
    test::TestEngine t;
    GameObject* behind = floorPiece(t.engine, -20, 5);
    floorPiece(t.engine, 5, 60);
    Runner r = runner(t.engine, 30, 0.5f);
    auto* looker = t.engine.addComponent<Looker>(*t.engine.createObject("Looker"));
    looker->at = {{-10, -0.5f}, {10, -0.5f}};
    t.run(30);
    ASSERT_EQ(looker->seen, (std::vector<std::vector<std::string>>{{"Floor"}, {"Floor"}}));
    t.engine.destroy(behind->ref());
    t.run(1);  // the floor gets shorter at the end of this frame
    t.run(1);
    EXPECT_EQ(looker->seen, (std::vector<std::vector<std::string>>{{}, {"Floor"}}));

    // Again, and a piece laid where the old end was before the next frame: it starts a floor
    // of its own rather than joining the one it no longer touches.
    GameObject* next = floorPiece(t.engine, 60, 90);
    t.run(1);
    t.engine.destroy(next->ref());
    t.run(1);
    floorPiece(t.engine, 70, 100)->setName("Apart");
    looker->at = {{80, -0.5f}, {65, -0.5f}};
    t.run(1);
    EXPECT_EQ(looker->seen, (std::vector<std::vector<std::string>>{{"Apart"}, {}})) << "a gap from 60 to 70";
    runAlong(t, r, 10, 20, [&](int frame) { ASSERT_EQ(r.body->velocity().y, 0.0f) << frame; });
    EXPECT_EQ(r.watch->count("exit"), 0);
}

TEST(Physics, DestroyingAColliderReportsTheOverlapsEnd) {
    test::TestEngine t;
    GameObject* zone = t.engine.createObject("Zone");
    zone->setLocalScale({4, 4, 1});
    auto* zoneWatch = t.engine.addComponent<Watch>(*zone);
    auto* box = t.engine.addComponent<BoxCollider2D>(*zone);
    // Triggers are set from data; this reads "isTrigger" through the same binding.
    struct Ctx : LoadContext {
        GameObject* object(const std::string&) override { return nullptr; }
        Resources& resources() override { throw DataError("none"); }
        const Template* templateNamed(const std::string&) override { return nullptr; }
    } ctx;
    nlohmann::json trigger = {{"isTrigger", true}};
    Fields f(trigger, ctx);
    box->setEnabled(false);
    box->describe(f);
    box->setEnabled(true);
    floorPiece(t.engine, -20, 20, "Ground", -3);
    Runner r = runner(t.engine, 0, 0, false);
    r.body->setGravityScale(0);
    t.run(2);
    EXPECT_EQ(zoneWatch->count("trigger-enter"), 1);
    EXPECT_EQ(r.watch->count("trigger-enter"), 1);
    t.engine.destroy(r.object->ref());
    t.run(1);
    EXPECT_EQ(zoneWatch->count("trigger-exit"), 1) << "the end of an overlap is reported when a collider goes";
}

namespace {
GameObject* oneWayPlatform(test::TestEngine& t, float y, PlatformEffector2D*& effector) {
    GameObject* p = t.engine.createObject("Platform");
    p->setTag("Platform");
    p->setLocalScale({4, 0.3f, 1});
    p->setPosition({0, y, 0});
    effector = t.engine.addComponent<PlatformEffector2D>(*p);
    t.engine.addComponent<BoxCollider2D>(*p);
    return p;
}
} // namespace

TEST(Physics, OneWayPlatformsHoldFromAboveAndLetThroughFromBelow) {
    {
        test::TestEngine t;
        PlatformEffector2D* effector;
        oneWayPlatform(t, 0, effector);
        Runner r = runner(t.engine, 0, 2);
        t.run(40);
        EXPECT_NEAR(r.object->position().y, 0.15f + 0.5f, 0.05f) << "lands on top";
        EXPECT_EQ(r.watch->count("enter"), 1);
        // Turned upside down, the platform lets the resting body fall through.
        effector->rotationalOffset = 180;
        t.run(20);
        EXPECT_LT(r.object->position().y, -1);
        effector->rotationalOffset = 0;
        t.run(5);
        EXPECT_LT(r.object->position().y, -1.5f) << "a body that began passing keeps passing";
    }
    {
        test::TestEngine t;
        PlatformEffector2D* effector;
        oneWayPlatform(t, 2, effector);
        Runner r = runner(t.engine, 0, 0);
        r.body->setVelocity({0, 25});
        t.run(8);
        EXPECT_GT(r.object->position().y, 2.2f) << "rises through from below";
        EXPECT_EQ(r.watch->count("enter"), 0) << "passing through is no contact";
    }
}

TEST(Physics, DisablingAColliderEndsItsContactsAndEnablingItBringsThemBack) {
    test::TestEngine t;
    GameObject* floor = floorPiece(t.engine, -5, 5);
    auto* box = floor->getComponent<BoxCollider2D>();
    Runner r = runner(t.engine, 0, 0.5f);
    t.run(3);
    ASSERT_EQ(r.watch->count("enter"), 1);
    box->setEnabled(false);
    t.run(10);
    EXPECT_EQ(r.watch->count("exit"), 1);
    EXPECT_LT(r.object->position().y, 0) << "nothing holds the body up any more";
    // Back on: the body, now inside the floor's box, is pushed out and touches it again.
    r.body->setVelocity({0, 0});
    r.object->setPosition({0, 0.5f, 0});
    box->setEnabled(true);
    t.run(3);
    EXPECT_EQ(r.watch->count("enter"), 2);
}

// Mirroring a body (a character drawn upside down) gives it the same shapes, so its contacts
// go on; a real change of size rebuilds them, which ends and begins them.
TEST(Physics, MirroringABodyKeepsItsContactsAndResizingItRenewsThem) {
    struct Case {
        const char* name;
        Vec3 scale;
        int enters, exits;
    } cases[] = {
        {"mirrored upside down", {0.7f, -1, 1}, 1, 0},
        {"mirrored sideways and back", {0.7f, 1, 1}, 1, 0},
        {"made taller", {0.7f, 1.5f, 1}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        floorPiece(t.engine, -5, 5);
        Runner r = runner(t.engine, 0, 0.5f);
        t.run(3);
        ASSERT_EQ(r.watch->count("enter"), 1);
        r.object->setLocalScale(c.scale);
        t.run(3);
        EXPECT_EQ(r.watch->count("enter"), c.enters);
        EXPECT_EQ(r.watch->count("exit"), c.exits);
    }
}
