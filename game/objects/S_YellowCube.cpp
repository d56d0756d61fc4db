/*
 * update() toggles the solid collider on a press, while the trigger events keep insideCol current
 * whether or not the cube is solid. The collider's enabled state is the cube's state, and the
 * sprite follows it. A cube closing on the character ends in the controller's Death().
 */
#include "game/objects/S_YellowCube.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/Addressed.h"

void S_YellowCube::describe(eng::Fields& f) {
    f("ONSprite", ONSprite);
    f("OFFSprite", OFFSprite);
}

void S_YellowCube::start() {
    Player_ref = engine().find("P_Player");
    for (const auto& c : gameObject().components())
        if (auto* box = dynamic_cast<eng::BoxCollider2D*>(c.get()); box && !box->isTrigger()) colliderBox = box;
    sr = gameObject().getComponent<eng::SpriteRenderer>();
    // A missing renderer or a null ONSprite makes the cube start passable.
    if (colliderBox) colliderBox->setEnabled(sr && ONSprite && sr->sprite() == ONSprite);
}

bool S_YellowCube::solid() const { return colliderBox && colliderBox->enabled(); }

void S_YellowCube::update() {
    if (!input().touching()) {
        // Letting go re-arms the switch; until then alreadyClicked holds back further toggles.
        alreadyClicked = false;
        return;
    }
    // Before start() has found the collider a press is not marked as used, so one still held
    // afterwards toggles the cube then.
    if (alreadyClicked || !colliderBox) return;
    alreadyClicked = true;
    colliderBox->setEnabled(!colliderBox->enabled());
    if (colliderBox->enabled()) {
        if (sr) sr->setSprite(ONSprite);
        // A gate is a column of cubes: the first that closes on the character kills it and
        // freezes the run; the others must not open a second revive screen.
        if (insideCol && time().timeScale() != 0)
            if (eng::GameObject* player = Player_ref.get())
                if (PlayerController* c = addressed::cubeDeath(*player)) c->Death();
    } else if (sr) {
        sr->setSprite(OFFSprite);
    }
}

void S_YellowCube::onTriggerEnter(const eng::Contact& contact) {
    // Recorded only; entering a cube that is already solid does not kill here.
    if (contact.otherTag == "Player_Pawn") insideCol = true;
}

void S_YellowCube::onTriggerExit(const eng::Contact& contact) {
    if (contact.otherTag == "Player_Pawn") insideCol = false;
}
