/*
 * Turns a skin identifier into sprites in two steps: ownership is checked against the registry's
 * flags, then one table row is loaded into the sprite fields of the modes in kModes. The order of
 * the table's columns and each mode's skinColumn must agree, since registryField is the only link
 * between them.
 */
#include "game/ui/menu/SkinCatalogue.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/player/Modes.h"
#include "game/state/S_Instance.h"
#include "game/ui/menu/Picture.h"
#include "game/ui/menu/SkinTable.h"

namespace SkinCatalogue {

bool* ownershipFlag(int id) {
    static const std::array<bool*, skins::kSkinCount> flags{
        nullptr,
        &S_Instance::unlockedSkin1, &S_Instance::unlockedSkin2, &S_Instance::unlockedSkin3,
        &S_Instance::unlockedSkin4, &S_Instance::unlockedSkin5, &S_Instance::unlockedSkin6,
        &S_Instance::unlockedSkin7, &S_Instance::unlockedSkin8, &S_Instance::unlockedSkin9};
    // The range test comes before the indexing, so a negative identifier or 10 gives null.
    return id > 0 && id < skins::kSkinCount ? flags[size_t(id)] : nullptr;
}

bool isOwned(int id) { return id == 0 || (ownershipFlag(id) && *ownershipFlag(id)); }

int ownedCount() {
    int n = 0;
    for (int id = 0; id < skins::kSkinCount; ++id) n += isOwned(id);
    return n;
}

const eng::Sprite*& registryField(int column) {
    for (const ModeInfo& m : kModes) {
        // Each mode owns two neighbouring columns, floor then air. Column 3 matches the mode whose
        // skinColumn is 2 through the + 1 test and yields its airSprite.
        if (column == m.skinColumn) return *m.floorSprite;
        if (column == m.skinColumn + 1) return *m.airSprite;
    }
    return *kModes[0].floorSprite;  // out of range: callers pass 0..9
}

void applyRow(int id, eng::Resources& resources, eng::GameObject* picture) {
    for (int column = 0; column < skins::kSpritesPerSkin; ++column)
        registryField(column) = resources.sprite(skins::spritePath(id, column));
    Picture::set(picture, S_Instance::N_FloorSprite);
}

bool resolve(eng::Resources& resources, eng::GameObject* picture, eng::Log* log) {
    if (!isOwned(S_Instance::selectedSkinID)) {
        // Every applied row writes column 0, so an empty N_FloorSprite serves as the sign that no
        // skin has been put on yet.
        if (!S_Instance::N_FloorSprite) {
            if (log)
                log->warning("skins: selected skin " + std::to_string(S_Instance::selectedSkinID) +
                             " is not owned; wearing the basic skin");
            applyRow(0, resources, picture);
        }
        return false;
    }
    applyRow(S_Instance::selectedSkinID, resources, picture);
    return true;
}

} // namespace SkinCatalogue
