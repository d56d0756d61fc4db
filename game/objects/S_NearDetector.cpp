/*
 * Turns barrel contacts into the two fields that PlayerController::objectTouch() tests before a
 * blast. Player_ref comes from the object's data, as there is no start() to look it up.
 */
#include "game/objects/S_NearDetector.h"

#include "engine/data/Fields.h"
#include "game/objects/Addressed.h"

void S_NearDetector::describe(eng::Fields& f) { f("Player_ref", Player_ref); }

void S_NearDetector::onTriggerEnter(const eng::Contact& contact) {
    if (contact.otherTag != "Baril") return;
    if (eng::GameObject* player = Player_ref.get())
        addressed::zoneFlags(*player, [&](PlayerController& c) {
            c.IsNearBaril = true;
            // PlayerController::onCollisionEnter() writes this field too, so a later body contact
            // can replace the barrel.
            c.CollisionOther = contact.other;
        });
}

void S_NearDetector::onTriggerExit(const eng::Contact& contact) {
    if (contact.otherTag != "Baril") return;
    if (eng::GameObject* player = Player_ref.get())
        addressed::zoneFlags(*player, [](PlayerController& c) { c.IsNearBaril = false; });
}
