#pragma once
// The floating origin. In every frame in which the character ("P_Player") is beyond x = 150,
// it rebuilds the list of every object of the loaded scenes and, when the character is also
// farther than `distance` from the origin, moves every root object left by the character's
// x (setting their z to 0), and the live particles of the trail with them when
// checkParticles is set. Heights never change; children move with their roots. The camera
// catches up in the same frame's lateUpdate.
//
// gameObjects and trailSystem are shared by every instance and outlive a scene; each new
// manager replaces them before its first frame (the list when collectObjectsOnce is set, the
// system when trailRenderer is).
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

class S_WorldShift : public eng::Component {
public:
    // Beyond this x the world shifts.
    static constexpr float kShiftX = 150;

    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;

    // Replaces gameObjects with every object now in the loaded scenes, children included.
    void CollectObjectsOnce();

    eng::ObjectRef Player_ref;
    float distance = 100;
    bool collectObjectsOnce = true;
    bool checkParticles = true;
    eng::ObjectRef trailRenderer;

private:
    void ManageFloatingOrigin();

    float distanceSqr = 0;
    std::vector<eng::ObjectRef> objects;
    std::vector<eng::Particle> particles;
    static std::vector<eng::ObjectRef> gameObjects;
    static eng::Ref<eng::ParticleSystem> trailSystem;
};
