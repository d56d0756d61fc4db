/*
 * Collects sprite and sound definitions in the order they are added, refusing unusable entries and
 * repeated paths by throwing. buildRegistry runs the families over one shared Registry, so a later
 * one can look up what an earlier one added.
 */
#include "Registry.h"

#include <stdexcept>

namespace ag {

void Registry::sprite(SpriteDef def) {
    // A second entry under one path would silently overwrite the first file.
    if (findSprite(def.path) || !def.draw || def.width <= 0 || def.height <= 0 || def.ppu <= 0)
        throw std::logic_error("bad or duplicate sprite " + def.path);
    sprites_.push_back(std::move(def));
}

void Registry::sound(SoundDef def) {
    if (findSound(def.path) || !def.synth) throw std::logic_error("bad or duplicate sound " + def.path);
    sounds_.push_back(std::move(def));
}

// The pointer leads into sprites_, so adding another sprite may invalidate it.
const SpriteDef* Registry::findSprite(const std::string& path) const {
    for (const auto& s : sprites_)
        if (s.path == path) return &s;
    return nullptr;
}

const SoundDef* Registry::findSound(const std::string& path) const {
    for (const auto& s : sounds_)
        if (s.path == path) return &s;
    return nullptr;
}

Registry buildRegistry() {
    Registry r;
    addCharacters(r);
    addSkins(r);
    addWorld(r);
    addUi(r);
    addMenuArt(r);
    addRunUi(r);
    addRunMusic(r);
    addEffects(r);
    addSounds(r);
    addRooms(r);
    addObjects(r);
    addServices(r);
    // Must follow the family that adds Textures/World/Deadly, or the ceiling teeth are silently
    // left out.
    addModes(r);
    addIcon(r);
    return r;
}

} // namespace ag
