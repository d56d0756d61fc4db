/*
 * Both events look up the controller on the entering object itself, so no player reference is
 * stored.
 */
#include "game/objects/S_Vent.h"

#include "game/player/S_Player.h"

namespace {
// Null when the other object is gone or carries no S_Player; both handlers then do nothing.
S_Player* normalController(const eng::Contact& contact) {
    eng::GameObject* other = contact.other.get();
    return other ? other->getComponent<S_Player>() : nullptr;
}
} // namespace

void S_Vent::onTriggerEnter(const eng::Contact& contact) {
    if (S_Player* player = normalController(contact)) {
        player->vent = true;
        player->isJumping = false;
    }
}

void S_Vent::onTriggerExit(const eng::Contact& contact) {
    if (S_Player* player = normalController(contact)) player->vent = false;
}
