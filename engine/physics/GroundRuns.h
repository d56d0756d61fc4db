#pragma once
// Ground runs: static, unrotated, solid boxes with the same tag and friction whose top and
// bottom edges line up and which touch end to end are one fixture on a static body of their
// own, so a body sliding along them never catches on a seam. A box that bridges two runs
// joins them; a run whose members no longer join up splits where they part. A run that only
// got shorter is reshaped later (refreshDirty), in place, so the contacts of what stands on
// it go on.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"

struct b2AABB;
class b2Body;
class b2World;

namespace eng {

struct GroundRun {
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    std::string tag;
    float friction = 0;
    float bottom = 0, top = 0, left = 0, right = 0;
    std::vector<BoxCollider2D*> members;
    FixtureOwner owner;
};

class GroundRuns {
public:
    // What the runs tell the physics around them.
    class Observer {
    public:
        virtual ~Observer() = default;
        // A run gained or lost what covers `area`: contacts may begin or end there.
        virtual void runChanged(const b2AABB& area) = 0;
        // `gone` no longer stands for a part of `run`, which still has members: the contacts
        // that named it now name the member under them.
        virtual void memberLeft(GroundRun& run, Collider2D* gone) = 0;
    };

    // Runs are bodies of `world`; their changes are told to `observer`.
    GroundRuns(b2World& world, Observer& observer) : world_(world), observer_(observer) {}
    GroundRuns(const GroundRuns&) = delete;
    GroundRuns& operator=(const GroundRuns&) = delete;

    // The collider as a box that belongs in a run, placed by `world` (its object's world
    // matrix), or nullptr: a trigger, a one-way platform, a turned or a huge box has a
    // fixture of its own.
    static BoxCollider2D* candidate(Collider2D& collider, const Affine& world);
    // The box joins the run it lines up with and touches (joining any others it bridges),
    // or starts one.
    void join(BoxCollider2D& box);
    // The box leaves its run: the run goes with its last member, splits where the rest no
    // longer touch, or else is reshaped at the next refreshDirty.
    void leave(BoxCollider2D& box);
    // A member of `run` moved: the run is rebuilt at the next refreshDirty.
    void moved(GroundRun& run) { markDirty(run); }
    // Rebuilds the runs that moved or got shorter, in the order they did.
    void refreshDirty();
    // The member a point at world x on the run belongs to: the one under x, or nearest it.
    static BoxCollider2D* memberAt(const GroundRun& run, float x);

    const std::vector<std::unique_ptr<GroundRun>>& runs() const { return runs_; }

private:
    void refresh(GroundRun* run);
    // Whether the run's members, sorted by their left edges, still join up.
    static bool contiguous(const GroundRun& run);
    void reshape(GroundRun& run);
    void destroy(GroundRun* run);
    void markDirty(GroundRun& run);

    b2World& world_;
    Observer& observer_;
    std::vector<std::unique_ptr<GroundRun>> runs_;
    std::vector<GroundRun*> dirty_;
};

} // namespace eng
