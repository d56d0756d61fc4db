/*
 * Configures the game-services client and asks for a sign-in from awake(), on an object that
 * createGameServicesStartup() makes in code. Without Services nothing is set up, and the game goes
 * on signed out.
 */
#include "game/services/S_GooglePlayInitialization.h"

#include "engine/Engine.h"
#include "game/services/Services.h"

void S_GooglePlayInitialization::awake() {
    Services* services = Services::of(engine());
    if (!services) {
        log().error("game services: none are set up for this engine; playing signed out");
    } else {
        GameServicesClient& client = services->gameServices();
        GameServicesConfiguration configuration;
        configuration.savedGames = true;
        configuration.requestEmail = true;
        client.initialize(configuration);
        client.setDebugLogging(false);
        client.activate();
        client.authenticate(SignInInteractivity::CanPromptOnce, [](SignInStatus) {});
    }
    // Outside the branches above, so the object is kept even when no services were found.
    engine().dontDestroyOnLoad(&gameObject());
}

void createGameServicesStartup(eng::Engine& engine) {
    engine.createObject("GooglePlayInitialization")->addComponent<S_GooglePlayInitialization>();
}
