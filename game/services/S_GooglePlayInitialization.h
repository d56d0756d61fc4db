#pragma once
// Sets up the game-services client when its object is created (awake): a configuration with
// saved games and the e-mail address requested, initialisation, debug logging off,
// activation as the provider of the social interface, and one sign-in attempt that may prompt
// once and whose result is ignored. Then its object survives every scene load. It has no
// guard against being created twice: each creation repeats the whole set-up.
#include "engine/core/Component.h"

class S_GooglePlayInitialization : public eng::Component {
public:
    void awake() override;
};

// Creates the start-up object that carries it, once, as the game starts.
void createGameServicesStartup(eng::Engine& engine);
