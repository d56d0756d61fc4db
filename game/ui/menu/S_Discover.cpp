/*
 * Shows the selected skin with a separate particle object, and on the way back removes that object
 * and swaps in the shop.
 */
#include "game/ui/menu/S_Discover.h"

#include <string>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "game/state/S_Instance.h"
#include "game/ui/menu/MenuScreen.h"

void S_Discover::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("UI_Shop_ref", UI_Shop_ref);
    f("Particles", Particles);
    for (int n = 1; n <= kPictures; ++n) f(("Skin" + std::to_string(n)).c_str(), Skin[size_t(n - 1)]);
    f("SkinImg", SkinImg);
    f.method("BackClicked", &S_Discover::BackClicked);
}

void S_Discover::start() {
    if (Particles) ParticleRef = eng::ObjectRef(engine().instantiate(*Particles, {0, 0, 0}, 0));
    const int id = S_Instance::selectedSkinID;
    // Skin ids start at 1 and the array at 0, so skin 3 uses Skin[2].
    if (id >= 1 && id <= kPictures && SkinImg) SkinImg->setSprite(Skin[size_t(id - 1)]);
}

void S_Discover::BackClicked() {
    // The effect is not a child of the screen, so destroying the screen would leave it playing.
    engine().destroy(ParticleRef);
    MenuScreen::replace(*this, UI_Shop_ref, UI_ref);
}
