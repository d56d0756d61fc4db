#pragma once
// A downer zone over drop-through platforms. While the character's "Player_Pawn" collider is
// inside, the normal, gravity and thrust controllers have Platform_fall set, so a touch drops
// through the platform instead of jumping or blasting a barrel. The flag is a plain bool, not
// a count: leaving any downer clears it, even inside another.
#include "engine/core/Component.h"

class S_Downer : public eng::Component {
public:
    // Finds "P_Player".
    void start() override;
    void onTriggerEnter(const eng::Contact& contact) override;
    void onTriggerExit(const eng::Contact& contact) override;

private:
    void setFall(const eng::Contact& contact, bool fall);
    eng::ObjectRef Player_ref;
};
