#pragma once
// A coin on the course. When the character's "Player_Pawn" collider enters it, the run's Coins
// and the balance totalCoins each grow by one (stopping at the 32-bit limit), the character's
// own audio source plays the pickup sound, the Particles effect is left where the coin was and
// the coin is removed at the end of the frame. Nothing is saved here: the balance reaches the
// save file with the next save. Any other collider is ignored.
#include "engine/core/Component.h"
#include "engine/data/Resources.h"

class S_Coin : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    // Finds "P_Player".
    void start() override;
    void onTriggerEnter(const eng::Contact& contact) override;

    const eng::Template* Particles = nullptr;

private:
    eng::ObjectRef Player_ref;
};
