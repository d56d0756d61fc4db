#pragma once
// Skin resolution: turns the registry's selectedSkinID into its ten per-mode sprites.
//
// The main menu and the skin shop both resolve with these functions, so the sprites that end
// up in the registry are the same whichever screen did it. The mode controllers read only
// the registry's sprite fields, when their scene loads; a new skin shows from the next run.
#include "engine/core/GameObject.h"
#include "engine/data/Sprite.h"

namespace eng {
class Log;
class Resources;
} // namespace eng

namespace SkinCatalogue {

// Skin 0 is always owned; skin 1..9 when its unlockedSkinN flag is set; nothing else is.
bool isOwned(int id);
// The registry's unlockedSkinN flag of skin 1..9; null for skin 0 and anything out of range.
bool* ownershipFlag(int id);
// Owned skins, skin 0 included (1..10).
int ownedCount();

// The registry field that holds catalogue column `column` (0..9: N floor, N air, G floor...).
const eng::Sprite*& registryField(int column);

// Loads row `id` (0..9) into the ten registry fields in column order, then shows the new
// N_FloorSprite on `picture` (may be null). A path that names no sprite stores none.
void applyRow(int id, eng::Resources& resources, eng::GameObject* picture);

// Applies the row of selectedSkinID when that skin is owned and returns true. For an unowned
// or out-of-range identifier (an edited or damaged save) it returns false and changes nothing:
// the fields keep what they had, the picture too, and selectedSkinID stays. Only when the
// fields are still empty (nothing resolved since the process started) does it put on the
// basic skin's row, so the runner is never drawn without sprites; it logs that once per call.
bool resolve(eng::Resources& resources, eng::GameObject* picture, eng::Log* log = nullptr);

} // namespace SkinCatalogue
