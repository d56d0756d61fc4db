/*
 * The sprite on the renderer is the only record of a firing: onTriggerEnter() sets it and spent()
 * reads it back on the next entry, so whatever else changes that sprite also re-arms or uses up
 * the bumper.
 */
#include "game/objects/S_Bumper.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/Addressed.h"

void S_Bumper::describe(eng::Fields& f) {
    f("UpperSprite", UpperSprite);
    f("Player_ref", Player_ref);
}

void S_Bumper::start() { Player_ref = engine().find("P_Player"); }

// Without a SpriteRenderer this is false, so such a bumper launches on every entry.
bool S_Bumper::spent() const {
    auto* sr = gameObject().getComponent<eng::SpriteRenderer>();
    return sr && sr->sprite() == UpperSprite;
}

void S_Bumper::onTriggerEnter(const eng::Contact& contact) {
    if (contact.otherTag != "Player_Pawn" || spent()) return;
    // A missing player skips only the launch; the bumper is still used up.
    if (eng::GameObject* player = Player_ref.get())
        addressed::launch(*player, [](auto& controller) { controller.MegaJump(1.5f); });
    if (auto* sr = gameObject().getComponent<eng::SpriteRenderer>()) sr->setSprite(UpperSprite);
    if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->play();
    std::vector<eng::ParticleSystem*> puffs;
    gameObject().getComponentsInChildren(puffs);
    for (eng::ParticleSystem* puff : puffs) puff->play();
}
