#include "engine/physics/GroundRuns.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// Edges closer than this line up; a hair of float noise from placing rooms at fractional
// offsets must not keep two floors apart.
constexpr float kAlign = 1e-4f;

struct Box {
    float left, right, bottom, top;
};

Box worldBox(const BoxCollider2D& b) {
    Affine m = b.gameObject().worldMatrix();
    Vec2 centre = m.apply(b.offset());
    float hx = b.size().x * 0.5f * std::fabs(m.a);
    float hy = b.size().y * 0.5f * std::fabs(m.d);
    return {centre.x - hx, centre.x + hx, centre.y - hy, centre.y + hy};
}

b2AABB boxOf(const Box& b) {
    b2AABB a;
    a.lowerBound.Set(b.left, b.bottom);
    a.upperBound.Set(b.right, b.top);
    return a;
}

bool lineUp(const GroundRun& run, const Box& b) {
    return std::fabs(run.bottom - b.bottom) <= kAlign && std::fabs(run.top - b.top) <= kAlign;
}
} // namespace

BoxCollider2D* GroundRuns::candidate(Collider2D& c, const Affine& world) {
    auto* box = c.hooks() & kIsBox ? static_cast<BoxCollider2D*>(&c) : nullptr;
    bool unrotated = std::fabs(world.b) < 1e-6f && std::fabs(world.c) < 1e-6f;
    bool modest = box && std::fabs(box->size().x * world.a) < Collider2D::kMaximumExtent &&
                  std::fabs(box->size().y * world.d) < Collider2D::kMaximumExtent;
    return box && !c.isTrigger_ && !c.effector_ && unrotated && modest ? box : nullptr;
}

void GroundRuns::join(BoxCollider2D& box) {
    Box b = worldBox(box);
    const std::string& tag = box.gameObject().tag();
    std::copy(&b.left, &b.left + 4, box.runBox_);
    std::vector<GroundRun*> touching;
    for (auto& run : runs_)
        if (lineUp(*run, b) && b.left <= run->right + kAlign && b.right >= run->left - kAlign &&
            run->friction == box.friction() && run->tag == tag)
            touching.push_back(run.get());
    GroundRun* run;
    if (touching.empty()) {
        auto owned = std::make_unique<GroundRun>();
        run = owned.get();
        run->tag = tag;
        run->friction = box.friction();
        run->bottom = b.bottom;
        run->top = b.top;
        run->left = b.left;
        run->right = b.right;
        run->owner.run = run;
        b2BodyDef def;
        def.type = b2_staticBody;
        run->body = world_.CreateBody(&def);
        runs_.push_back(std::move(owned));
    } else {
        run = touching.front();
        // A box that bridges two runs joins them; the second run's contacts end.
        for (size_t i = 1; i < touching.size(); ++i) {
            GroundRun* other = touching[i];
            for (BoxCollider2D* m : other->members) {
                m->run_ = run;
                run->members.push_back(m);
            }
            other->members.clear();
            destroy(other);
        }
    }
    box.run_ = run;
    run->members.push_back(&box);
    reshape(*run);
    observer_.runChanged(boxOf(b));
}

void GroundRuns::reshape(GroundRun& run) {
    run.left = INFINITY;
    run.right = -INFINITY;
    for (BoxCollider2D* m : run.members) {
        run.left = std::min(run.left, m->runBox_[0]);
        run.right = std::max(run.right, m->runBox_[1]);
    }
    b2PolygonShape shape;
    shape.SetAsBox((run.right - run.left) * 0.5f, (run.top - run.bottom) * 0.5f,
                   b2Vec2((run.left + run.right) * 0.5f, (run.bottom + run.top) * 0.5f), 0);
    if (!run.fixture) {
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = run.friction;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&run.owner);
        run.fixture = run.body->CreateFixture(&def);
    } else {
        // Reshaping in place keeps the contacts of bodies standing on the run, so losing a
        // piece far behind the character does not end and begin its floor contact. The run's
        // body stays at the origin (a shifted origin moved it away).
        *static_cast<b2PolygonShape*>(run.fixture->GetShape()) = shape;
        run.body->SetTransform(b2Vec2(0, 0), 0);
    }
}

void GroundRuns::leave(BoxCollider2D& box) {
    // The run loses (at most) what this box covered.
    observer_.runChanged(boxOf({box.runBox_[0], box.runBox_[1], box.runBox_[2], box.runBox_[3]}));
    GroundRun* run = box.run_;
    box.run_ = nullptr;
    std::erase(run->members, &box);
    if (run->members.empty()) {
        destroy(run);
        return;
    }
    observer_.memberLeft(*run, &box);
    if (!contiguous(*run)) {
        refresh(run);
        return;
    }
    // A run that only got shorter (a room behind the character going) is reshaped at the
    // start of the next frame (or before the next step, if that comes first) rather than now:
    // nothing steps in between, and the frame that destroys a room is the frame that spawned
    // the next one.
    markDirty(*run);
}

void GroundRuns::markDirty(GroundRun& run) {
    if (std::find(dirty_.begin(), dirty_.end(), &run) == dirty_.end()) dirty_.push_back(&run);
}

bool GroundRuns::contiguous(const GroundRun& run) {
    // Small runs: a few pieces per room, two rooms at a time.
    std::vector<std::pair<float, float>> spans;
    spans.reserve(run.members.size());
    for (const BoxCollider2D* m : run.members) spans.emplace_back(m->runBox_[0], m->runBox_[1]);
    std::sort(spans.begin(), spans.end());
    float reach = spans.front().second;
    for (const auto& [left, right] : spans) {
        if (left > reach + kAlign) return false;
        reach = std::max(reach, right);
    }
    return true;
}

void GroundRuns::refreshDirty() {
    // One at a time from the list itself: a stray that bridges two runs destroys one, which
    // may be waiting further on (destroy takes it off the list). Rebuilding marks nothing.
    while (!dirty_.empty()) {
        GroundRun* run = dirty_.front();
        dirty_.erase(dirty_.begin());
        refresh(run);
    }
}

void GroundRuns::refresh(GroundRun* run) {
    // Members moved (the world shifted, or one of them moved alone): those that no longer
    // line up leave, and the rest split where they no longer touch.
    std::vector<BoxCollider2D*> strays;
    for (BoxCollider2D* m : run->members) {
        Box b = worldBox(*m);
        std::copy(&b.left, &b.left + 4, m->runBox_);
    }
    if (run->members.empty()) return;
    Box first{run->members.front()->runBox_[0], run->members.front()->runBox_[1],
              run->members.front()->runBox_[2], run->members.front()->runBox_[3]};
    run->bottom = first.bottom;
    run->top = first.top;
    std::vector<BoxCollider2D*> members = run->members;
    std::sort(members.begin(), members.end(),
              [](BoxCollider2D* x, BoxCollider2D* y) { return x->runBox_[0] < y->runBox_[0]; });
    std::vector<BoxCollider2D*> keep;
    float reach = -INFINITY;
    bool split = false;
    for (BoxCollider2D* m : members) {
        Box b{m->runBox_[0], m->runBox_[1], m->runBox_[2], m->runBox_[3]};
        bool aligned = lineUp(*run, b);
        bool contiguous = keep.empty() || b.left <= reach + kAlign;
        if (aligned && contiguous && !split) {
            keep.push_back(m);
            reach = std::max(reach, b.right);
        } else {
            if (aligned) split = true;
            strays.push_back(m);
        }
    }
    for (BoxCollider2D* m : strays) {
        observer_.memberLeft(*run, m);
        m->run_ = nullptr;
    }
    run->members = keep;
    reshape(*run);
    for (BoxCollider2D* m : strays) join(*m);
}

BoxCollider2D* GroundRuns::memberAt(const GroundRun& run, float x) {
    // A run stands for its members: a point belongs to the one under it.
    BoxCollider2D* best = run.members.front();
    float bestDistance = INFINITY;
    for (BoxCollider2D* m : run.members) {
        float l = m->runBox_[0], r = m->runBox_[1];
        float d = x < l ? l - x : x > r ? x - r : 0;
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
        }
    }
    return best;
}

void GroundRuns::destroy(GroundRun* run) {
    if (run->body) world_.DestroyBody(run->body);
    std::erase_if(dirty_, [run](GroundRun* r) { return r == run; });
    std::erase_if(runs_, [run](const std::unique_ptr<GroundRun>& r) { return r.get() == run; });
}

} // namespace eng
