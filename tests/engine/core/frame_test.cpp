// The frame order, deferred destroys and handles to destroyed objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

struct Recorder : Component {
    std::vector<std::string>* out = nullptr;
    bool destroySelfOnContact = false;
    // Outside the component, so a test can read it after the object is gone.
    bool* aliveInLateUpdate = nullptr;
    void start() override {
        out->push_back("start");
        startCoroutine(routine());
    }
    Coroutine routine() {
        co_await WaitForSeconds(0);
        out->push_back("coroutine");
    }
    void update() override { out->push_back("update"); }
    void lateUpdate() override {
        out->push_back("lateUpdate");
        if (aliveInLateUpdate) *aliveInLateUpdate = gameObject().ref() && gameObject().destroyPending();
    }
    void onCollisionEnter(const Contact&) override {
        out->push_back("collision");
        if (destroySelfOnContact) engine().destroy(gameObject().ref());
    }
};

GameObject* ground(Engine& e, float x, float width, const char* tag = "Ground") {
    GameObject* g = e.createObject("Ground");
    g->setTag(tag);
    g->setPosition({x, -0.5f, 0});
    e.addComponent<BoxCollider2D>(*g);
    // Box size comes from data; in code the default 1x1 box is stretched by the scale.
    g->setLocalScale({width, 1, 1});
    return g;
}

GameObject* fallingBox(Engine& e, std::vector<std::string>& log, float y) {
    GameObject* o = e.createObject("Box");
    o->setPosition({0, y, 0});
    auto* rec = e.addComponent<Recorder>(*o);
    rec->out = &log;
    e.addComponent<Rigidbody2D>(*o);
    e.addComponent<BoxCollider2D>(*o);
    return o;
}

// What one frame called, and where the boxes ended.
struct FrameSeen {
    std::vector<std::string> calls;
    float y;
    bool operator==(const FrameSeen&) const = default;
};
void PrintTo(const FrameSeen& f, std::ostream* os) {
    for (const std::string& c : f.calls) *os << c << " ";
    *os << "y " << f.y;
}

} // namespace

TEST(Frame, HooksRunInTheFrameOrder) {
    test::TestEngine t;
    std::vector<std::string> log;
    ground(t.engine, 0, 10);
    // Resting on the ground from the start: the contact is reported after the box's set-up
    // and before its first update, so it stands from its first frame.
    fallingBox(t.engine, log, 0.5f);
    t.run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "collision", "update", "coroutine", "lateUpdate"}));
    log.clear();
    t.run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "lateUpdate"}));

    // Falling onto the ground: the contact comes from the physics, after update and the
    // coroutines and before lateUpdate.
    std::vector<std::string> fallLog;
    GameObject* faller = fallingBox(t.engine, fallLog, 5.6f);
    faller->setPosition({3, 0.55f, 0});
    faller->getComponent<Rigidbody2D>()->setVelocity({0, -3});
    t.run(1);
    EXPECT_EQ(fallLog, (std::vector<std::string>{"start", "update", "coroutine", "collision", "lateUpdate"}));
}

// The step of no time at a frame's start reports what new colliders already touch. It is
// skipped when they can touch nothing (only static colliders came, far from every moving
// body, and nothing moved): the frames then go exactly as if nothing had been placed, a box
// landing in the physics included (a step of no time would have reported the landing before
// the updates, because Box2D first sees it touch at the start of a step). One placed onto a
// body is reported before the body's update.
// A static box laid in one go, shaped before its collider comes (so nothing of it moves).
void layGround(Engine& e, float x, float width) {
    GameObject* g = e.createObject("Laid");
    g->setPosition({x, -0.5f, 0});
    g->setLocalScale({width, 1, 1});
    e.addComponent<BoxCollider2D>(*g);
}

TEST(Frame, AColliderPlacedOutOfReachChangesNothingAndOneOnABodyIsReportedFirst) {
    auto play = [](int placeFarAt) {
        test::TestEngine t;
        std::vector<std::string> log;
        ground(t.engine, 0, 10);
        GameObject* resting = fallingBox(t.engine, log, 0.5f);
        GameObject* landing = fallingBox(t.engine, log, 0.62f);
        landing->setPosition({3, 0.62f, 0});
        landing->getComponent<Rigidbody2D>()->setVelocity({0, -3});
        std::vector<FrameSeen> frames;
        for (int i = 0; i < 6; ++i) {
            if (i == placeFarAt) layGround(t.engine, 500, 5);
            t.run(1);
            frames.push_back({log, resting->position().y + landing->position().y});
            log.clear();
        }
        return frames;
    };
    const std::vector<FrameSeen> plain = play(-1);
    ASSERT_EQ(plain[1].calls, (std::vector<std::string>{"update", "update", "collision", "lateUpdate", "lateUpdate"}))
        << "the landing, from the physics";
    for (int at : {0, 1, 2, 5}) EXPECT_EQ(play(at), plain) << "a far collider placed before frame " << at;

    test::TestEngine t;
    std::vector<std::string> log;
    GameObject* box = fallingBox(t.engine, log, 0.5f);
    box->getComponent<Rigidbody2D>()->setGravityScale(0);
    t.run(2);
    log.clear();
    layGround(t.engine, 0, 10);  // under the box, touching it
    t.run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"collision", "update", "lateUpdate"}));
}

TEST(Frame, DestroyAskedInAContactHappensAtTheEndOfTheFrame) {
    test::TestEngine t;
    std::vector<std::string> log;
    ground(t.engine, 0, 10);
    GameObject* box = fallingBox(t.engine, log, 0.5f);
    auto* rec = box->getComponent<Recorder>();
    rec->destroySelfOnContact = true;
    bool aliveInLateUpdate = false;
    rec->aliveInLateUpdate = &aliveInLateUpdate;
    ObjectRef handle = box->ref();
    t.run(1);
    EXPECT_TRUE(aliveInLateUpdate) << "the object must live until the end of the frame";
    EXPECT_FALSE(handle) << "a handle to a destroyed object tests empty";
    EXPECT_EQ(t.engine.find("Box"), nullptr);
}

TEST(Frame, HandlesToDestroyedObjectsAndTheirComponentsTestEmpty) {
    test::TestEngine t;
    GameObject* parent = t.engine.createObject("Parent");
    GameObject* child = t.engine.createObject("Child", parent);
    auto* body = t.engine.addComponent<Rigidbody2D>(*child);
    Ref<Rigidbody2D> bodyRef(body);
    ObjectRef childRef = child->ref();
    t.engine.destroy(parent->ref());
    t.engine.destroy(parent->ref());  // twice is harmless
    EXPECT_TRUE(childRef);
    t.run(1);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(bodyRef);
    t.engine.destroy(childRef);  // destroying a destroyed object does nothing
    t.run(1);
    // A slot reused by a new object does not revive old handles.
    GameObject* fresh = t.engine.createObject("Fresh");
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(fresh->ref());
}
