#pragma once
// A one-shot launcher. The first time the character's "Player_Pawn" collider enters it, the
// normal, gravity, thrust and flip controllers are asked for a mega jump of 1.5 (the enabled one
// launches; snake mode has none, so a bumper does nothing for it) and the bumper shows
// UpperSprite. That sprite is also its state: a bumper showing UpperSprite is spent, including
// one that starts with it. On firing it also plays its own audio source and the particle
// systems on it and its children, if any (the launch's sound and puff).
#include "engine/core/Component.h"
#include "engine/data/Resources.h"

class S_Bumper : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    // Finds "P_Player", replacing whatever the editor set.
    void start() override;
    void onTriggerEnter(const eng::Contact& contact) override;

    bool spent() const;

    const eng::Sprite* UpperSprite = nullptr;
    eng::ObjectRef Player_ref;
};
