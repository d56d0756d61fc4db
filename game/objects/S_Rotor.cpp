/*
 * A frame of 0.02 s lowers the local rotation by 2 degrees.
 */
#include "game/objects/S_Rotor.h"

#include "engine/core/Time.h"

void S_Rotor::update() {
    if (time().deltaTime() == 0) return;
    gameObject().setLocalRotation(gameObject().localRotation() - 100 * time().deltaTime());
}
