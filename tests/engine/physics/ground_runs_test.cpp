// Ground runs on their own: which boxes merge, how a run splits, shortens and goes, the areas
// it reports, the members whose contacts it asks to rename, and which member a point is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/GroundRuns.h"

using namespace eng;

namespace {

// Records what the runs tell, as text.
struct Recorder : GroundRuns::Observer {
    std::vector<std::string> told;
    static std::string num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    void runChanged(const b2AABB& a) override {
        told.push_back("changed " + num(a.lowerBound.x) + ".." + num(a.upperBound.x) + " y " + num(a.lowerBound.y) +
                       ".." + num(a.upperBound.y));
    }
    void memberLeft(GroundRun& run, Collider2D* gone) override {
        std::string members;
        for (BoxCollider2D* m : run.members) members += m->gameObject().name();
        told.push_back("left " + gone->gameObject().name() + " from " + members);
    }
    std::vector<std::string> take() { return std::exchange(told, {}); }
};

struct Ground {
    World world;
    b2World physics{b2Vec2(0, -10)};
    Recorder recorder;
    GroundRuns runs{physics, recorder};
    std::vector<GameObject*> objects;

    ~Ground() {
        for (GameObject* o : objects) world.discard(o);
    }

    // A box from `left` to `right` whose top is at `top`, built outside any scene so that no
    // physics hears of it but these runs.
    template <class C = BoxCollider2D>
    C* piece(const std::string& name, float left, float right, float top = 0, const std::string& tag = "Ground") {
        GameObject* o = world.newObject(name);
        objects.push_back(o);
        o->setTag(tag);
        o->setLocalScale({right - left, 1, 1});
        o->setPosition({(left + right) / 2, top - 0.5f, 0});
        auto owned = std::make_unique<C>();
        C* c = owned.get();
        world.attachComponent(*o, std::move(owned), 0);
        return c;
    }
    BoxCollider2D* joined(const std::string& name, float left, float right, float top = 0,
                          const std::string& tag = "Ground") {
        BoxCollider2D* b = piece(name, left, right, top, tag);
        runs.join(*b);
        return b;
    }

    // Each run as "members: left..right y bottom..top", its fixture's extent included so a
    // run whose numbers and shape disagree shows; and the bodies in the world.
    std::vector<std::string> layout() const {
        std::vector<std::string> out;
        for (const auto& run : runs.runs()) {
            std::string s;
            for (BoxCollider2D* m : run->members) s += m->gameObject().name();
            const auto& shape = *static_cast<const b2PolygonShape*>(run->fixture->GetShape());
            b2AABB box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
            for (int i = 0; i < shape.m_count; ++i) {
                b2Vec2 v = b2Mul(run->body->GetTransform(), shape.m_vertices[i]);
                box.lowerBound = b2Min(box.lowerBound, v);
                box.upperBound = b2Max(box.upperBound, v);
            }
            s += ": " + Recorder::num(box.lowerBound.x) + ".." + Recorder::num(box.upperBound.x) + " y " +
                 Recorder::num(box.lowerBound.y) + ".." + Recorder::num(box.upperBound.y);
            EXPECT_EQ(box.lowerBound.x, run->left) << s;
            EXPECT_EQ(box.upperBound.x, run->right) << s;
            out.push_back(s);
        }
        EXPECT_EQ(physics.GetBodyCount(), static_cast<int>(runs.runs().size())) << "one body per run";
        return out;
    }
};

using Runs = std::vector<std::string>;

TEST(GroundRuns, BoxesThatLineUpAndTouchWithOneTagAreOneRun) {
    Ground g;
    struct Piece {
        float left, right, top;
        const char* tag;
    };
    struct Case {
        const char* what;
        std::vector<Piece> pieces;  // named A, B, C... in order
        Runs expected;
    };
    const std::vector<Case> cases = {
        {"end to end", {{0, 4, 0, "Ground"}, {4, 10, 0, "Ground"}}, {"AB: 0..10 y -1..0"}},
        {"overlapping", {{0, 4, 0, "Ground"}, {3, 6, 0, "Ground"}}, {"AB: 0..6 y -1..0"}},
        {"a hair apart", {{0, 4, 0, "Ground"}, {4.00005f, 6, 0, "Ground"}}, {"AB: 0..6 y -1..0"}},
        {"a gap", {{0, 4, 0, "Ground"}, {4.5f, 6, 0, "Ground"}}, {"A: 0..4 y -1..0", "B: 4.5..6 y -1..0"}},
        {"a step", {{0, 4, 0, "Ground"}, {4, 6, 0.5f, "Ground"}}, {"A: 0..4 y -1..0", "B: 4..6 y -0.5..0.5"}},
        {"another tag", {{0, 4, 0, "Ground"}, {4, 6, 0, "Spikes"}}, {"A: 0..4 y -1..0", "B: 4..6 y -1..0"}},
        // The bridge takes the second run's members into the first; the second run goes.
        {"a bridge",
         {{0, 4, 0, "Ground"}, {6, 10, 0, "Ground"}, {12, 14, 0, "Ground"}, {4, 6, 0, "Ground"}},
         {"ABD: 0..10 y -1..0", "C: 12..14 y -1..0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ground fresh;
        std::string name = "A";
        for (const Piece& p : c.pieces) {
            fresh.joined(name, p.left, p.right, p.top, p.tag);
            ++name[0];
        }
        EXPECT_EQ(fresh.layout(), c.expected);
    }
}

TEST(GroundRuns, OnlyUnturnedSolidBoxesOfAModestSizeJoin) {
    Ground g;
    BoxCollider2D* plain = g.piece("A", 0, 4);
    EXPECT_EQ(GroundRuns::candidate(*plain, plain->gameObject().worldMatrix()), plain);

    BoxCollider2D* trigger = g.piece("B", 0, 4);
    trigger->setTrigger(true);
    BoxCollider2D* turned = g.piece("C", 0, 4);
    turned->gameObject().setRotation(30);
    BoxCollider2D* huge = g.piece("D", 0, 2e5f);
    CircleCollider2D* round = g.piece<CircleCollider2D>("E", 0, 1);
    for (Collider2D* c : std::vector<Collider2D*>{trigger, turned, huge, round})
        EXPECT_EQ(GroundRuns::candidate(*c, c->gameObject().worldMatrix()), nullptr) << c->gameObject().name();
}

TEST(GroundRuns, JoiningAndLeavingReportTheAreaEachBoxCovers) {
    Ground g;
    BoxCollider2D* a = g.joined("A", 0, 4);
    g.joined("B", 4, 6);
    EXPECT_EQ(g.recorder.take(), (Runs{"changed 0..4 y -1..0", "changed 4..6 y -1..0"}));

    // The first piece going: the run keeps its length until refreshed, and asks for the
    // contacts that named the piece to be renamed.
    g.runs.leave(*a);
    EXPECT_EQ(g.recorder.take(), (Runs{"changed 0..4 y -1..0", "left A from B"}));
    EXPECT_EQ(g.layout(), (Runs{"B: 0..6 y -1..0"}));
    g.runs.refreshDirty();
    EXPECT_EQ(g.layout(), (Runs{"B: 4..6 y -1..0"}));
    EXPECT_EQ(g.recorder.take(), Runs{});
}

TEST(GroundRuns, ARunSplitsWhereAMiddlePieceLeftAndGoesWithItsLast) {
    Ground g;
    g.joined("A", 0, 4);
    BoxCollider2D* b = g.joined("B", 4, 6);
    BoxCollider2D* c = g.joined("C", 6, 10);
    g.recorder.take();

    // The pieces left of the gap stay in the run; the others leave it and start their own.
    g.runs.leave(*b);
    EXPECT_EQ(g.recorder.take(),
              (Runs{"changed 4..6 y -1..0", "left B from AC", "left C from AC", "changed 6..10 y -1..0"}));
    EXPECT_EQ(g.layout(), (Runs{"A: 0..4 y -1..0", "C: 6..10 y -1..0"}));
    g.runs.refreshDirty();
    EXPECT_EQ(g.recorder.take(), Runs{});

    g.runs.leave(*c);
    EXPECT_EQ(g.recorder.take(), (Runs{"changed 6..10 y -1..0"})) << "a run that goes renames nothing";
    EXPECT_EQ(g.layout(), (Runs{"A: 0..4 y -1..0"}));
}

TEST(GroundRuns, AMovedRunIsRebuiltWhereItsMembersAreNow) {
    Ground g;
    g.joined("A", 0, 4);
    BoxCollider2D* b = g.joined("B", 4, 6);
    g.joined("C", 6, 10);
    g.recorder.take();

    // Everything moves together (the world shifted): still one run, where they are now.
    for (GameObject* o : g.objects) o->setPosition(o->position() + Vec3{100, 0, 0});
    g.runs.moved(*g.runs.runs().front());
    g.runs.moved(*g.runs.runs().front());
    EXPECT_EQ(g.layout(), (Runs{"ABC: 0..10 y -1..0"})) << "nothing changes before the refresh";
    g.runs.refreshDirty();
    EXPECT_EQ(g.layout(), (Runs{"ABC: 100..110 y -1..0"}));
    EXPECT_EQ(g.recorder.take(), Runs{});

    // The middle piece rises: it leaves, and the pieces beyond it part from the first.
    b->gameObject().setPosition(b->gameObject().position() + Vec3{0, 1, 0});
    g.runs.moved(*g.runs.runs().front());
    g.runs.refreshDirty();
    EXPECT_EQ(g.recorder.take(),
              (Runs{"left B from ABC", "left C from ABC", "changed 104..106 y 0..1", "changed 106..110 y -1..0"}));
    EXPECT_EQ(g.layout(), (Runs{"A: 100..104 y -1..0", "B: 104..106 y 0..1", "C: 106..110 y -1..0"}));
}

TEST(GroundRuns, APointBelongsToTheMemberUnderItOrTheNearest) {
    Ground g;
    g.joined("A", 0, 4);
    g.joined("B", 4, 6);
    g.joined("C", 8, 10);  // its own run
    g.joined("D", 3, 5);   // overlaps A and B
    const GroundRun& run = *g.runs.runs().front();
    struct Case {
        float x;
        const char* member;
    };
    // On a boundary or an overlap, the member that joined first.
    for (const Case& c : std::vector<Case>{{-3, "A"}, {1, "A"}, {3.5f, "A"}, {4, "A"}, {4.5f, "B"}, {6, "B"}, {50, "B"}})
        EXPECT_EQ(GroundRuns::memberAt(run, c.x)->gameObject().name(), c.member) << c.x;
}

} // namespace

TEST(GroundRuns, ARunThatGoesWhileWaitingToBeRebuiltIsLeftAlone) {
    Ground g;
    g.joined("A", 0, 4);
    BoxCollider2D* s = g.joined("S", 4, 5);
    g.joined("B", 6, 10);
    g.joined("C", 12, 16);
    g.recorder.take();

    // S moves into the gap between B and C: rebuilding its run sends it there, and the run it
    // bridges to goes, though it was waiting to be rebuilt too.
    s->gameObject().setPosition({11, -0.5f, 0});
    s->gameObject().setLocalScale({2, 1, 1});
    g.runs.moved(*g.runs.runs()[0]);
    g.runs.moved(*g.runs.runs()[2]);
    g.runs.refreshDirty();
    EXPECT_EQ(g.recorder.take(), (Runs{"left S from AS", "changed 10..12 y -1..0"}));
    EXPECT_EQ(g.layout(), (Runs{"A: 0..4 y -1..0", "BCS: 6..16 y -1..0"}));
}
