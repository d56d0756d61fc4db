/*
 * Both trigger events pass through setFall(), which holds the one tag test and differs only in the
 * value written. PlayerController::objectTouch() reads that flag to choose a platform drop.
 */
#include "game/objects/S_Downer.h"

#include "engine/Engine.h"
#include "game/objects/Addressed.h"

void S_Downer::start() { Player_ref = engine().find("P_Player"); }

void S_Downer::onTriggerEnter(const eng::Contact& contact) { setFall(contact, true); }

void S_Downer::onTriggerExit(const eng::Contact& contact) { setFall(contact, false); }

void S_Downer::setFall(const eng::Contact& contact, bool fall) {
    if (contact.otherTag != "Player_Pawn") return;
    if (eng::GameObject* player = Player_ref.get())
        addressed::zoneFlags(*player, [fall](PlayerController& c) { c.Platform_fall = fall; });
}
