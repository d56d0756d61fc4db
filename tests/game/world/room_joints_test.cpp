// Running the chain: across every joint and through world shifts the floor is one surface
// (no sideways contact, a vertical velocity of exactly 0, a tap at a joint jumps), and a long
// run leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using worldtest::Chain;

struct ContactLog : eng::Component {
    std::vector<eng::Vec2> normals;
    void onCollisionEnter(const eng::Contact& c) override {
        normals.push_back(c.pointCount ? c.points[0].normal : eng::Vec2{0, 0});
    }
};

// Scene_N whose rooms are all flat, at time scale 1, the character standing on the first room
// (past the starting room's teeth).
struct FlatRun : Chain {
    FlatRun() {
        onlyRoom("N_Flat");
        player->setPosition({41, 0.5f, 0});
        contacts = t.engine.addComponent<ContactLog>(*player);
    }
    void frame(bool touch = false) {
        pinTimeScale();
        t.backend.setFinger(touch);
        t.run(1);
    }
    // The world x of every joint between the rooms now present.
    std::vector<float> joints() const {
        std::vector<float> out;
        for (eng::GameObject* r : rooms())
            if (r->name() != "StartRoom") out.push_back(r->position().x);
        return out;
    }
    ContactLog* contacts = nullptr;
};

constexpr int kThroughTwoShifts = 1000;  // 333 units: five joints and two shifts

TEST(RoomJoints, TheFloorIsOneSurfaceAcrossJointsAndShifts) {
    FlatRun r;
    ASSERT_EQ(r.loaded, "");
    int shifts = 0, jointsCrossed = 0;
    float lastX = r.x(), height = 0;
    std::vector<float> joints;
    for (int frame = 0; frame < kThroughTwoShifts; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " at x " << r.x());
        joints = r.joints();
        r.frame();
        if (r.x() < lastX) ++shifts;
        for (float j : joints)
            if (lastX < j && r.x() >= j) ++jointsCrossed;
        lastX = r.x();
        ASSERT_FALSE(r.dead());
        ASSERT_EQ(r.body()->velocity().y, 0.0f);
        // Not a hair of a bump at a joint: once Box2D's skin has settled (a second), the same
        // height in every frame.
        if (frame == 30) height = r.player->position().y;
        if (frame >= 30) {
            ASSERT_EQ(r.player->position().y, height);
        }
    }
    EXPECT_EQ(shifts, 2);
    EXPECT_GE(jointsCrossed, 5);
    for (eng::Vec2 n : r.contacts->normals) EXPECT_GT(n.y, 0.99f) << "a contact from the side: " << n.x;
}

TEST(RoomJoints, ATapInAnyFrameAtAJointJumps) {
    // Frames in which the character's capsule (0.35 either side) spans a joint, and the frame
    // of the first shift, from a run without taps.
    std::vector<int> frames;
    {
        FlatRun r;
        ASSERT_EQ(r.loaded, "");
        float lastX = r.x();
        for (int frame = 0; frame < 500; ++frame) {
            std::vector<float> joints = r.joints();
            bool atJoint = std::any_of(joints.begin(), joints.end(), [&](float j) { return std::fabs(r.x() - j) <= 0.35f; });
            r.frame();
            if (atJoint || r.x() < lastX) frames.push_back(frame);
            lastX = r.x();
        }
    }
    ASSERT_GE(frames.size(), 7u);  // two joints of two or three frames, and the shift
    for (int tapAt : frames) {
        SCOPED_TRACE(testing::Message() << "tap at frame " << tapAt);
        FlatRun r;
        for (int frame = 0; frame < tapAt; ++frame) r.frame();
        r.frame(true);
        EXPECT_GT(r.body()->velocity().y, 10.0f);
    }
}

TEST(RoomJoints, TheTrailStaysBehindTheCharacterThroughAShift) {
    FlatRun r;
    ASSERT_EQ(r.loaded, "");
    auto* trail = r.player->findChild("Trail")->getComponent<eng::ParticleSystem>();
    std::vector<eng::Particle> live(trail->maxParticles());
    int shifts = 0;
    float lastX = r.x();
    for (int frame = 0; frame < 500; ++frame) {
        r.frame();
        if (r.x() < lastX) ++shifts;
        lastX = r.x();
        int n = trail->getParticles(live.data(), int(live.size()));
        if (frame > 30) {
            ASSERT_GT(n, 0);
        }
        for (int i = 0; i < n; ++i) {
            // Half a second of life at half a unit a second, left behind a runner at 10.
            float behind = r.x() - live[i].position.x;
            ASSERT_GE(behind, -0.5f) << "frame " << frame;
            ASSERT_LE(behind, 6.0f) << "frame " << frame;
        }
    }
    EXPECT_EQ(shifts, 1);
}

TEST(RoomJoints, AHundredThousandFramesLeaveNothingBehind) {
    FlatRun r;
    ASSERT_EQ(r.loaded, "");
    auto* trail = r.player->findChild("Trail")->getComponent<eng::ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    size_t settledObjects = 0;
    int settledBodies = 0, shifts = 0;
    float minX = r.x(), maxX = r.x(), lastX = r.x();
    for (int frame = 0; frame < 100000; ++frame) {
        r.frame();
        ASSERT_FALSE(r.dead()) << "frame " << frame;
        minX = std::min(minX, r.x());
        maxX = std::max(maxX, r.x());
        if (r.x() < lastX) ++shifts;
        lastX = r.x();
        if (frame % 97 != 0) continue;
        size_t objects = r.t.engine.allObjects().size();
        int bodies = r.t.engine.physics().world().GetBodyCount();
        if (frame < 3000) {
            settledObjects = std::max(settledObjects, objects);
            settledBodies = std::max(settledBodies, bodies);
        } else {
            ASSERT_LE(objects, settledObjects) << "frame " << frame;
            ASSERT_LE(bodies, settledBodies) << "frame " << frame;
        }
        ASSERT_EQ(r.rooms().size(), 2u) << "frame " << frame;
        ASSERT_LE(trail->particleCount(), trail->maxParticles());
    }
    // 100,000 frames of 1/3 unit: about 33,000 units, a shift every 150.
    EXPECT_GT(shifts, 200);
    EXPECT_GE(minX, 0.0f);
    EXPECT_LE(maxX, 150.0f + 10.0f / 30.0f + 1e-3f);
}

} // namespace
