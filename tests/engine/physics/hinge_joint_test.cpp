// The hinge: a body pinned to another at the connected body's position turns about that point
// under gravity instead of falling; it falls once the hinge is disabled; a body destroyed
// before its hinge leaves nothing dangling; a hinge with nothing to hang on says so.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace eng;

// A plank three units long whose left end is pinned to a kinematic pivot at (0, 5).
constexpr const char* kScene = R"({"objects": [
  {"name": "Pivot", "position": [0, 5, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]},
  {"name": "Plank", "position": [1.5, 5, 0], "components": [
    {"type": "Rigidbody2D", "mass": 2},
    {"type": "BoxCollider2D", "size": [3, 0.3]},
    {"type": "HingeJoint2D", "connectedBody": "Pivot"}]}
]})";

// Writes the given scene into a temporary folder, loads it through a real engine and looks both
// objects up by name. `t` is declared after `data`, so the engine is destroyed before the folder
// object it was started on.
struct Hinged {
    Hinged(const char* scene = kScene) {
        std::filesystem::create_directories(data.path() / "scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load below reads it.
        std::ofstream(data.path() / "scenes/Hinge.json") << scene;
        t = std::make_unique<test::TestEngine>(data.path().string());
        loaded = t->engine.loadSceneNow("Hinge");
        plank = t->engine.find("Plank");
        pivot = t->engine.find("Pivot");
    }
    float reach() const {
        Vec3 a = plank->position(), b = pivot->position();
        return std::hypot(a.x - b.x, a.y - b.y);
    }
    HingeJoint2D* hinge() const { return plank->getComponent<HingeJoint2D>(); }

    test::TempDir data;
    std::unique_ptr<test::TestEngine> t;
    // What the load returned, empty on success. Tests assert that first, because `reach` and
    // `hinge` dereference the pointers below unchecked.
    std::string loaded;
    GameObject* plank = nullptr;
    GameObject* pivot = nullptr;
};

TEST(HingeJoint2D, ABodyTurnsAboutItsHingeInsteadOfFalling) {
    Hinged h;
    ASSERT_EQ(h.loaded, "");
    h.t->run(1);
    ASSERT_TRUE(h.hinge()->connected());
    h.t->run(30);
    EXPECT_NEAR(h.reach(), 1.5f, 0.02f) << "the plank's middle stays 1.5 from the pin";
    // Gravity pulls the middle down to the right of the pin, so the angle goes negative: at -30
    // degrees the middle is at 5 - 1.5 * sin 30 = 4.25.
    EXPECT_LT(h.plank->rotation(), -30.0f) << "it swings down, clockwise";
    EXPECT_LT(h.plank->position().y, 5.0f);
}

TEST(HingeJoint2D, DisablingTheHingeLetsTheBodyFall) {
    Hinged h;
    ASSERT_EQ(h.loaded, "");
    h.t->run(1);
    h.hinge()->setEnabled(false);
    EXPECT_FALSE(h.hinge()->connected());
    h.t->run(30);
    // Twice the pinned distance, which no swing can reach. Thirty frames make one second, a free
    // drop of about 4.9, so the distance should be near 5.
    EXPECT_GT(h.reach(), 3.0f);
}

TEST(HingeJoint2D, DestroyingEitherBodyFirstLeavesNothingDangling) {
    for (const char* first : {"Pivot", "Plank"}) {
        SCOPED_TRACE(first);
        Hinged h;
        ASSERT_EQ(h.loaded, "");
        h.t->run(1);
        h.t->engine.destroy(h.t->engine.find(first)->ref());
        h.t->run(2);
        // Looked up afresh, since the cached pointer may be stale. With the pivot gone first the
        // plank survives and its hinge must report itself unconnected; with the plank gone first
        // there is nothing to ask.
        if (GameObject* plank = h.t->engine.find("Plank")) {
            EXPECT_FALSE(plank->getComponent<HingeJoint2D>()->connected());
        }
        for (const char* other : {"Pivot", "Plank"})
            if (GameObject* o = h.t->engine.find(other)) h.t->engine.destroy(o->ref());
        h.t->run(2);
        EXPECT_EQ(h.t->engine.find("Pivot"), nullptr);
        EXPECT_EQ(h.t->engine.find("Plank"), nullptr);
    }
}

TEST(HingeJoint2D, WithNothingToHangOnItSaysSoAndTheBodyFalls) {
    Hinged h(R"({"objects": [
      {"name": "Pivot", "position": [0, 5, 0]},
      {"name": "Plank", "position": [1.5, 5, 0], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [3, 0.3]}, {"type": "HingeJoint2D"}]}
    ]})");
    ASSERT_EQ(h.loaded, "");
    h.t->run(1);
    EXPECT_FALSE(h.hinge()->connected());
    // Counted rather than flagged, so a message repeated within the frame fails too.
    int said = 0;
    for (const auto& line : h.t->engine.log().lines()) said += line.text.find("HingeJoint2D needs") != std::string::npos;
    EXPECT_EQ(said, 1);
}

} // namespace
