/*
 * The character's entry stops the run and starts a coroutine that closes the scene, waits
 * kLoadDelay and loads scene_.
 */
#include "game/world/S_Portal.h"

#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "game/cues/S_Cues.h"
#include "game/state/Run.h"
#include "game/world/SceneTransition.h"

void ModePortal::start() {
    Camera_ref = engine().find("MainCamera");
    Player_ref = engine().find("P_Player");
    transition = sceneTransition(engine());
}

void ModePortal::onTriggerEnter(const eng::Contact& contact) {
    if (contact.otherTag != "Player_Pawn") return;
    // Asked before Run::Leave() stops the run, so the cue plays only if it was still running.
    if (eng::GameObject* player = contact.other.get(); player && Run::Running())
        S_Cues::Play(*player, Cue::Portal);
    Run::Leave();
    startCoroutine(LoadLevel());
}

eng::Coroutine ModePortal::LoadLevel() {
    fireTransition(transition.get(), "Start");
    // Vertical velocity is kept, so a falling character goes on falling during the wait.
    if (eng::GameObject* player = Player_ref.get())
        if (auto* body = player->getComponent<eng::Rigidbody2D>()) body->setVelocity({0, body->velocity().y});
    co_await eng::WaitForSeconds(kLoadDelay);
    engine().scenes().load(scene_);
}
