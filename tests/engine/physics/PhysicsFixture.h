#pragma once
// Small worlds for the physics tests: a contact recorder, floor pieces and a body shaped like
// the character.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_fixture {

using namespace eng;

struct Watch : Component {
    struct Seen {
        std::string what, tag;
        Vec2 normal;
    };
    std::vector<Seen> seen;
    void onCollisionEnter(const Contact& c) override {
        seen.push_back({"enter", c.otherTag, c.pointCount ? c.points[0].normal : Vec2{}});
    }
    void onCollisionExit(const Contact& c) override { seen.push_back({"exit", c.otherTag, {}}); }
    void onTriggerEnter(const Contact& c) override { seen.push_back({"trigger-enter", c.otherTag, {}}); }
    void onTriggerExit(const Contact& c) override { seen.push_back({"trigger-exit", c.otherTag, {}}); }
    int count(const std::string& what) const {
        int n = 0;
        for (const Seen& s : seen) n += s.what == what;
        return n;
    }
};

// A static floor piece from `left` to `right` whose top is at `top`.
inline GameObject* floorPiece(Engine& e, float left, float right, const char* tag = "Ground", float top = 0) {
    GameObject* g = e.createObject("Floor");
    g->setTag(tag);
    g->setLocalScale({right - left, 1, 1});
    g->setPosition({(left + right) / 2, top - 0.5f, 0});
    e.addComponent<BoxCollider2D>(*g);
    return g;
}

struct Runner {
    GameObject* object;
    Rigidbody2D* body;
    Watch* watch;
};

// A body shaped like the character: a capsule 0.7 x 1, gravity scale 9, no rotation.
inline Runner runner(Engine& e, float x, float y, bool capsule = true) {
    GameObject* o = e.createObject("Runner");
    o->setTag("Player_Pawn");
    o->setPosition({x, y, 0});
    auto* w = e.addComponent<Watch>(*o);
    auto* rb = e.addComponent<Rigidbody2D>(*o);
    rb->setGravityScale(9);
    rb->setFixedRotation(true);
    if (capsule) {
        o->setLocalScale({0.7f, 1, 1});
        e.addComponent<CapsuleCollider2D>(*o);
    } else {
        o->setLocalScale({0.7f, 1, 1});
        e.addComponent<BoxCollider2D>(*o);
    }
    return {o, rb, w};
}

} // namespace physics_fixture
