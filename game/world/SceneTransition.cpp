/*
 * Follows LevelLoader down two first children and yields nullptr at the first missing link, which
 * fireTransition accepts, so callers can pass the result on unchecked.
 */
#include "game/world/SceneTransition.h"

#include "engine/Engine.h"
#include "engine/render/Animator.h"

eng::Animator* sceneTransition(eng::Engine& engine) {
    eng::GameObject* loader = engine.find("LevelLoader");
    eng::GameObject* holder = loader ? loader->child(0) : nullptr;
    eng::GameObject* target = holder ? holder->child(0) : nullptr;
    return target ? target->getComponent<eng::Animator>() : nullptr;
}

void fireTransition(eng::Animator* transition, const char* trigger) {
    if (transition) transition->setTrigger(trigger);
}
