/*
 * Adds a sine step to the object's current height, with no stored rest height to return to.
 */
#include "game/objects/S_Floater.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"

void S_Floater::describe(eng::Fields& f) {
    f("floatStrength", floatStrength);
    f("Speed", Speed);
}

void S_Floater::start() { randomizer = float(random().range(0, 10)); }

void S_Floater::update() {
    // At a frozen clock the sine keeps one value, and adding it every frame would carry the object
    // away.
    if (time().timeScale() == 0) return;
    eng::Vec3 p = gameObject().position();
    float wave = float(std::sin(time().time() * Speed - randomizer));
    gameObject().setPosition({p.x, p.y + wave * floatStrength, 0});
}
