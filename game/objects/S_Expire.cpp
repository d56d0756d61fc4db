/*
 * Starts one coroutine that waits out Lifetime and then destroys the object through its ref.
 */
#include "game/objects/S_Expire.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"

void S_Expire::describe(eng::Fields& f) { f("Lifetime", Lifetime); }

void S_Expire::start() { startCoroutine(expire()); }

eng::Coroutine S_Expire::expire() {
    co_await eng::WaitForSeconds(Lifetime);
    engine().destroy(gameObject().ref());
}
