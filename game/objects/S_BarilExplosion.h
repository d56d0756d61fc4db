#pragma once
// An explosive barrel. Explode() throws the character up and forward, away from the barrel,
// leaves the explosion effect where the barrel was and removes the barrel.
#include "engine/core/Component.h"
#include "engine/data/Resources.h"

class S_BarilExplosion : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void Explode();

    eng::ObjectRef Player_ref;
    float ExplosionForceMulti = 60;
    const eng::Template* Particles = nullptr;

private:
    eng::Vec2 DistanceV;
};
