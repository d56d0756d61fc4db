/*
 * Calls a named method on the music player without knowing its class, by matching the registered
 * type name of each component on the tagged object.
 */
#include "game/ui/menu/MenuMusic.h"

#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/TypeRegistry.h"

namespace MenuMusic {

bool call(eng::Engine& engine, const char* method) {
    if (eng::GameObject* music = engine.findWithTag("Music"))
        for (const auto& c : music->components()) {
            const eng::Component& component = *c;
            if (engine.types().nameOf(typeid(component)) != "S_AudioManager") continue;
            // describe() runs here only as a lookup: the finder carries the wanted name, and
            // found() is then the bound call, or empty when no such method is bound, which ends in
            // the warning below.
            eng::Fields finder{std::string(method)};
            c->describe(finder);
            if (!finder.found()) break;
            finder.found()(*c);
            return true;
        }
    engine.log().warning(std::string("menu: no music player to ") + method);
    return false;
}

} // namespace MenuMusic
