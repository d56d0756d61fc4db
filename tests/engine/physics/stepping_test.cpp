// How the physics advances each frame: one begin and one end per pair of colliders, travel
// spread over the steps so nothing is passed through at any time scale, a death that freezes
// the world at once, even motion from frame to frame and bounded work per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestEngine.h"

using namespace eng;
using namespace physics_fixture;

namespace {

// Runs the body right at `speed` units per game second through the physics, as a mode
// controller does, and freezes the world the way a death does when a deadly or head-on contact
// begins.
struct Drive : Component {
    // Game units per game second. It is multiplied by deltaTime each frame, so a time scale of 3
    // triples the travel per frame, and 0 makes the body stand still or fall straight down.
    float speed = 10;
    // While this is false the contact callback returns early, so even a "Deadly" block is an
    // ordinary collider for the body.
    bool dies = false;
    bool dead = false;
    Vec3 diedAt;
    void update() override {
        if (auto* rb = gameObject().getComponent<Rigidbody2D>()) rb->travel({speed * time().deltaTime(), 0});
    }
    // With dies set, any contact tagged "Deadly" is fatal; other tags need a normal that points
    // back against the run. A wall met head-on gives nx = -1 and kills, while a floor gives about
    // 0 and does not. A contact without points counts as 0, so only its tag can kill.
    void onCollisionEnter(const Contact& c) override {
        float nx = c.pointCount ? c.points[0].normal.x : 0;
        if (!dies || dead || (c.otherTag != "Deadly" && nx > -0.6f)) return;
        dead = true;
        speed = 0;
        // Taken inside the callback, so a test can compare it with the position after the frame
        // and notice any movement in between.
        diedAt = gameObject().position();
        time().setTimeScale(0);
    }
};

// Takes the edges and turns them into scale and centre: 10 to 12 by 0 to 4 becomes scale (2, 4) at
// (11, 2). No Rigidbody2D is added.
GameObject* block(Engine& e, const char* name, const char* tag, float left, float right, float bottom, float top,
                  bool trigger = false) {
    GameObject* g = e.createObject(name);
    g->setTag(tag);
    g->setLocalScale({right - left, top - bottom, 1});
    g->setPosition({(left + right) / 2, (bottom + top) / 2, 0});
    e.addComponent<BoxCollider2D>(*g)->setTrigger(trigger);
    return g;
}

} // namespace

// ---------------------------------------------------------------------------------------
// One event per pair

namespace {
enum class Approach { Running, Falling, Jumping };

// Edges are in world units. The trigger flag also selects which event names the test counts.
struct ObstacleCase {
    const char* name;
    const char* tag;
    float left, right, bottom, top;
    bool trigger;
};

const ObstacleCase kObstacles[] = {
    {"wall", "Obstacle", 10, 12, 0, 4, false},
    {"step", "Obstacle", 10, 12, 0, 0.5f, false},
    {"deadly side", "Deadly", 10, 11, 0, 3, false},
    {"deadly top", "Deadly", 10, 14, 0, 0.2f, false},
    {"trigger zone", "Zone", 10, 12, 0, 3, true},
};

const char* approachName(Approach a) {
    return a == Approach::Running ? "running" : a == Approach::Falling ? "falling" : "jumping";
}
} // namespace

TEST(Stepping, OneBeginAndOneEndPerPairWhateverTheFixturesAndTheApproach) {
    for (const ObstacleCase& o : kObstacles) {
        for (Approach a : {Approach::Running, Approach::Falling, Approach::Jumping}) {
            SCOPED_TRACE(testing::Message() << o.name << ", " << approachName(a));
            test::TestEngine t;
            floorPiece(t.engine, -60, 60);
            GameObject* obstacle = block(t.engine, "Obstacle", o.tag, o.left, o.right, o.bottom, o.top, o.trigger);
            // Both sides are watched, because each partner of a pair must hear of the contact
            // exactly once.
            auto* obstacleWatch = t.engine.addComponent<Watch>(*obstacle);
            // Falling starts at y 7, above the tallest top of 4, and at x 11, which lies within or
            // on the edge of every obstacle. Jumping starts 3 units before the left edge so that
            // the arc reaches the obstacle.
            float x = a == Approach::Running ? 0 : a == Approach::Falling ? 11 : 7;
            float y = a == Approach::Falling ? 7 : 0.5f;
            Runner r = runner(t.engine, x, y);
            auto* drive = t.engine.addComponent<Drive>(*r.object);
            // Without this the body would drift right at 10 units a second and could miss the
            // obstacle on the way down.
            if (a == Approach::Falling) drive->speed = 0;
            if (a == Approach::Jumping) r.body->setVelocity({0, 20});

            t.run(60);
            // Away from everything, so whatever still touches ends.
            drive->speed = 0;
            r.object->setPosition({-50, 20, 0});
            t.run(3);

            const std::string enter = o.trigger ? "trigger-enter" : "enter";
            const std::string exit = o.trigger ? "trigger-exit" : "exit";
            int enters = 0, exits = 0;
            for (const Watch::Seen& s : r.watch->seen) {
                // The runner also touches the floor, and those events must not enter the counts.
                // The obstacle's own watch below needs no such filter.
                if (s.tag != o.tag) continue;
                enters += s.what == enter;
                exits += s.what == exit;
            }
            EXPECT_EQ(enters, 1);
            EXPECT_EQ(exits, 1);
            EXPECT_EQ(obstacleWatch->count(enter), 1);
            EXPECT_EQ(obstacleWatch->count(exit), 1);
        }
    }
}

// ---------------------------------------------------------------------------------------
// No tunnelling

TEST(Stepping, NothingIsPassedThroughAtAnyTimeScaleOrFrameTime) {
    struct Obstacle {
        const char* name;
        std::function<void(Engine&)> build;
        float startX, startY;
        bool falls;
        // The character must end left of this x (a wall or block), or above this y (a floor).
        float limit;
    } obstacles[] = {
        {"a 2-unit wall", [](Engine& e) { block(e, "Wall", "Ground", 20, 22, 0, 6); }, 0, 0.5f, false, 20},
        {"a 1-unit deadly block", [](Engine& e) { block(e, "Block", "Deadly", 20, 21, 0, 1); }, 0, 0.5f, false, 20},
        {"0.5-unit ground under a long fall", [](Engine& e) { block(e, "Ledge", "Ground", -30, 80, -0.5f, 0); }, 0, 60,
         true, 0},
    };
    for (const Obstacle& o : obstacles) {
        // The extreme is scale 20 at 0.1 s a frame: 2 game seconds, or 20 units of travel, in one
        // frame. That is the whole way to the wall and far more than any obstacle's thickness, so
        // only splitting the travel into steps can catch the hit.
        for (float scale : {1.0f, 3.0f, 9.0f, 20.0f}) {
            for (double dt : {1.0 / 30.0, 0.1}) {
                SCOPED_TRACE(testing::Message() << o.name << " at time scale " << scale << ", frame " << dt);
                test::TestEngine t(test::fixtureData(), dt);
                // The falling case gets no other floor, so the first "enter" there must come from
                // the ledge.
                if (!o.falls) floorPiece(t.engine, -30, 80);
                o.build(t.engine);
                Runner r = runner(t.engine, o.startX, o.startY);
                auto* drive = t.engine.addComponent<Drive>(*r.object);
                // The wall is tagged "Ground" and kills through its normal, the block through its
                // tag. The falling body must survive to be found resting.
                drive->dies = !o.falls;
                t.engine.time().setTimeScale(scale);
                auto landed = [&] { return o.falls && r.watch->count("enter") > 0; };
                // The cap ends a run that never hits anything. The slowest approach, 20 units at
                // 10 a second with 1/30 s frames, needs about 60 frames.
                for (int frame = 0; frame < 200 && !drive->dead && !landed(); ++frame) t.run(1);
                Vec3 p = r.object->position();
                if (o.falls) {
                    EXPECT_GT(p.y, o.limit) << "fell through the ground";
                    EXPECT_NEAR(r.body->velocity().y, 0, 1e-4) << "resting on it";
                } else {
                    EXPECT_TRUE(drive->dead);
                    EXPECT_LT(p.x, o.limit) << "passed into or through the obstacle";
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Death freezes the world at once

TEST(Stepping, ADeathInAStepEndsTheFramesSteppingAndNothingMovesAfter) {
    for (double dt : {1.0 / 30.0, 0.1}) {
        SCOPED_TRACE(testing::Message() << "frame " << dt);
        test::TestEngine t(test::fixtureData(), dt);
        floorPiece(t.engine, -30, 80);
        block(t.engine, "Spikes", "Deadly", 5, 6, 0, 1);
        Runner r = runner(t.engine, 0, 0.5f);
        auto* drive = t.engine.addComponent<Drive>(*r.object);
        drive->dies = true;
        int frames = 0;
        while (!drive->dead && frames < 100) {
            t.run(1);
            ++frames;
        }
        ASSERT_TRUE(drive->dead);
        // Read after the fatal frame has finished, so the later comparison covers only the ten
        // frozen frames.
        const uint64_t steps = t.engine.physics().stepsTaken();
        // Exact equality is intended: at 0.1 s a frame holds six steps, and any step run after the
        // death could shift the body.
        EXPECT_EQ(r.object->position().x, drive->diedAt.x) << "moved on after the fatal step";
        EXPECT_EQ(r.object->position().y, drive->diedAt.y);
        t.run(10);
        EXPECT_EQ(t.engine.physics().stepsTaken(), steps) << "stepped at time scale 0";
        EXPECT_EQ(r.object->position().x, drive->diedAt.x);
        EXPECT_EQ(r.watch->count("enter"), 2) << "the floor and the spikes, once each";
    }
}

// ---------------------------------------------------------------------------------------
// Even motion and bounded work

TEST(Stepping, AJumpRisesByEvenlyShrinkingAmountsFromFrameToFrame) {
    test::TestEngine t;
    Runner r = runner(t.engine, 0, 10);
    r.body->setVelocity({0, 20});
    std::vector<float> ys;
    for (int frame = 0; frame < 12; ++frame) {
        t.run(1);
        ys.push_back(r.object->position().y);
    }
    // Under constant gravity the gain per frame falls by the same amount every frame.
    const float expected = 9 * 9.81f / (30.0f * 30.0f);
    // Comparing two gains takes three heights, hence the start at 2. The expected drop is 88.29 /
    // 900 = 0.0981 units, and it also holds past the top of the jump, where gains turn negative.
    for (size_t i = 2; i < ys.size(); ++i) {
        float lastGain = ys[i - 1] - ys[i - 2], gain = ys[i] - ys[i - 1];
        EXPECT_NEAR(lastGain - gain, expected, 1e-3f) << "frame " << i;
    }
}

TEST(Stepping, StepsAreAtMostASixtiethAndTheirNumberIsBounded) {
    struct Case {
        float dt;
        int steps;
    } cases[] = {
        {1.0f / 30.0f, 2}, {1.0f / 60.0f, 1}, {0.025f, 2}, {0.1f, 6}, {0.1f * 3, 18},
        {0.1f * 20, 120}, {0.1f * 40, 240}, {0.1f * 4550, Physics::kMaxStepsPerFrame}, {0, 0},
    };
    // Partial steps round up: 0.025 s is 1.5 sixtieths and gives 2. Whole ones must not gain a
    // step from float error: 0.1 s gives 6, not 7. 455 s would need 27300 steps and meets the cap
    // instead.
    for (const Case& c : cases) EXPECT_EQ(Physics::stepsFor(c.dt), c.steps) << "dt " << c.dt;

    test::TestEngine t(test::fixtureData(), 0.1);
    runner(t.engine, 0, 0.5f);
    t.engine.time().setTimeScale(4550);
    // The counter is cumulative, so the frame's own steps are the difference.
    uint64_t before = t.engine.physics().stepsTaken();
    t.run(1);
    EXPECT_EQ(t.engine.physics().stepsTaken() - before, static_cast<uint64_t>(Physics::kMaxStepsPerFrame));
}

TEST(Stepping, TravelCoversExactlyTheDistanceAskedWhenNothingIsInTheWay) {
    for (double dt : {1.0 / 30.0, 0.1}) {
        test::TestEngine t(test::fixtureData(), dt);
        floorPiece(t.engine, -30, 300);
        Runner r = runner(t.engine, 0, 0.5f);
        t.engine.addComponent<Drive>(*r.object);
        t.engine.time().setTimeScale(3);
        t.run(1);  // settles onto the floor
        // Measured after the settling frame, so only undisturbed travel counts: 1 unit at 1/30 s
        // and 3 units at 0.1 s.
        float x = r.object->position().x;
        t.run(1);
        EXPECT_NEAR(r.object->position().x - x, 10 * 3 * dt, 1e-4) << "frame " << dt;
    }
}
