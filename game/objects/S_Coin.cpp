#include "game/objects/S_Coin.h"

#include "engine/audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "game/state/Wallet.h"

void S_Coin::describe(eng::Fields& f) { f("Particles", Particles); }

void S_Coin::start() { Player_ref = engine().find("P_Player"); }

void S_Coin::onTriggerEnter(const eng::Contact& contact) {
    // A coin already taken this frame waits for its destroy; a second collider must not pay twice.
    if (contact.otherTag != "Player_Pawn" || gameObject().destroyPending()) return;
    Wallet::Collect();
    if (eng::GameObject* player = Player_ref.get())
        if (auto* sound = player->getComponent<eng::AudioSource>()) sound->play();
    if (Particles) engine().instantiate(*Particles, gameObject().position(), 0);
    engine().destroy(gameObject().ref());
}
