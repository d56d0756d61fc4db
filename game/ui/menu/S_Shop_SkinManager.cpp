/*
 * Draws the shop from the ownership flags and selectedSkinID, and changes those when a skin is
 * bought or picked. Both click paths alter the shared state first, save it, then call
 * RefreshSkinList(), which rebuilds the pictures, the owned count and the price from it. The price
 * charged is therefore the one the last refresh worked out.
 */
#include "game/ui/menu/S_Shop_SkinManager.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"
#include "game/state/Wallet.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/menu/SkinCatalogue.h"

namespace {

// Binds one method per skin id, since a button calls a method without arguments: "Skin3Clicked"
// reaches SkinNClicked<3>, which passes 3 to SkinClicked.
template <size_t... I>
void bindSkinMethods(eng::Fields& f, std::index_sequence<I...>) {
    static const std::array<std::string, sizeof...(I)> names{("Skin" + std::to_string(I) + "Clicked")...};
    (f.method(names[I].c_str(), &S_Shop_SkinManager::SkinNClicked<int(I)>), ...);
}

} // namespace

void S_Shop_SkinManager::describe(eng::Fields& f) {
    f("totalCoinstxt", totalCoinstxt);
    f("priceTxt", priceTxt);
    f("buyButton", buyButton);
    f("UI_ref", UI_ref);
    f("UI_Discovery_ref", UI_Discovery_ref);
    f("playerImage", playerImage);
    f("Locked_Skin", Locked_Skin);
    for (int id = 0; id < skins::kSkinCount; ++id) {
        const std::string n = "Skin" + std::to_string(id);
        f((n).c_str(), Skin[size_t(id)]);
        f((n + "_Sprite").c_str(), Skin_Sprite[size_t(id)]);
        f((n + "_Selected").c_str(), Skin_Selected[size_t(id)]);
    }
    f.method("BuyClicked", &S_Shop_SkinManager::BuyClicked);
    bindSkinMethods(f, std::make_index_sequence<skins::kSkinCount>());
}

void S_Shop_SkinManager::start() {
    // Replaces whatever object the data bound to this field.
    playerImage = eng::ObjectRef(engine().find("Player_png"));
    RefreshSkinList();
}

void S_Shop_SkinManager::setButtonPicture(int id, const eng::Sprite* sprite) {
    const eng::Ref<eng::Button>& button = Skin[size_t(id)];
    if (button && button->image()) button->image()->setSprite(sprite);
}

// Skin 0 is handled apart because it has no locked state. The selected skin's row is also applied
// to the player object, so the preview follows the selection.
void S_Shop_SkinManager::RefreshSkinList() {
    eng::Resources& resources = engine().resources();
    setButtonPicture(0, Skin_Sprite[0]);
    if (S_Instance::selectedSkinID == 0) {
        setButtonPicture(0, Skin_Selected[0]);
        SkinCatalogue::applyRow(0, resources, playerImage.get());
    }
    for (int id = 1; id < skins::kSkinCount; ++id) {
        if (!SkinCatalogue::isOwned(id)) {
            setButtonPicture(id, Locked_Skin);
        } else if (S_Instance::selectedSkinID == id) {
            setButtonPicture(id, Skin_Selected[size_t(id)]);
            SkinCatalogue::applyRow(id, resources, playerImage.get());
        } else {
            setButtonPicture(id, Skin_Sprite[size_t(id)]);
        }
    }
    numSkins = SkinCatalogue::ownedCount();
    // One owned skin gives 500, nine give 4500, and ten reach kSoldOutPrice.
    SkinPrice = numSkins * kPricePerSkin;
    MenuScreen::show(priceTxt, SkinPrice);
    if (SkinPrice >= kSoldOutPrice && buyButton) engine().destroy(eng::ObjectRef(buyButton.gameObject()));
}

// Entries are id - 1, so BuyClicked adds 1 to get the skin id back.
void S_Shop_SkinManager::GetLockedSkins() {
    indexList.clear();
    for (int id = 1; id < skins::kSkinCount; ++id)
        if (!SkinCatalogue::isOwned(id)) indexList.push_back(id - 1);
}

void S_Shop_SkinManager::BuyClicked() {
    if (!Wallet::CanAfford(SkinPrice)) return;
    GetLockedSkins();
    const int count = int(indexList.size());
    if (count == 0) return;
    // With skins 2, 5 and 9 locked the list is {1, 4, 8}; the draw picks index 0 or 1, so skin 2
    // or 5.
    const int skin = indexList[size_t(random().range(0, count - 1))] + 1;
    *SkinCatalogue::ownershipFlag(skin) = true;
    S_Instance::selectedSkinID = skin;
    // Must come before RefreshSkinList(), which raises SkinPrice for the newly owned skin.
    Wallet::Spend(SkinPrice);
    MenuScreen::show(totalCoinstxt, S_Instance::totalCoins);
    // Saved once ownership, selection and balance have all changed, so the three are stored
    // together.
    S_Instance::Save();
    RefreshSkinList();
    MenuScreen::replace(*this, UI_Discovery_ref, UI_ref);
}

void S_Shop_SkinManager::SkinClicked(int id) {
    if (SkinCatalogue::isOwned(id)) S_Instance::selectedSkinID = id;
    S_Instance::Save();
    RefreshSkinList();
}
