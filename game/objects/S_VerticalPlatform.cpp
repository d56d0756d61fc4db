/*
 * A drop starts in CancelCollision(), which PlayerController::platformDrop() calls, and ends in
 * the CollisionBack() coroutine. The effector's offset is 180 during the drop and 0 otherwise,
 * while allreadyActive spans the whole wait.
 */
#include "game/objects/S_VerticalPlatform.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/S_Player.h"

void S_VerticalPlatform::describe(eng::Fields& f) { f("Platform_ref", Platform_ref); }

void S_VerticalPlatform::start() {
    effector = Platform_ref ? Platform_ref->getComponent<eng::PlatformEffector2D>() : nullptr;
    Player_ref = engine().find("P_Player");
}

void S_VerticalPlatform::CancelCollision() {
    if (allreadyActive) return;
    // A held touch can ask again every frame; without this flag each request would start another
    // wait and push the character down again.
    allreadyActive = true;
    if (effector) effector->rotationalOffset = 180;
    if (S_Player* player = Player_ref ? Player_ref->getComponent<S_Player>() : nullptr) {
        if (player->rb) player->rb->setVelocity({player->rb->velocity().x, -10});
    }
    startCoroutine(CollisionBack());
}

eng::Coroutine S_VerticalPlatform::CollisionBack() {
    // Nothing in this class clears the flag again; leaving a downer zone does.
    if (S_Player* player = Player_ref ? Player_ref->getComponent<S_Player>() : nullptr) player->Platform_fall = true;
    co_await eng::WaitForSeconds(0.5f);
    if (effector) effector->rotationalOffset = 0;
    allreadyActive = false;
}

void S_VerticalPlatform::onTriggerExit(const eng::Contact& contact) {
    if (contact.otherTag != "Player_Pawn") return;
    // Only the platform turns back early here; allreadyActive stays set until the wait ends.
    if (effector) effector->rotationalOffset = 0;
}
