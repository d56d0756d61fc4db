#pragma once
// The skin shop: ten skin buttons (locked, owned, or owned and selected), the price of the
// next skin and a buy button.
//
// Set-up (before the first frame) finds "Player_png" and draws the list. Buying unlocks one
// locked skin at random, selects it, charges the price, saves, redraws and opens the discovery
// screen. A skin button selects its skin when it is owned; every skin button saves and
// redraws, changed or not. The price is 500 per owned skin (skin 0 counts); the buy button's
// object goes once the price reaches 5000, when nothing is left to buy.
//
// The draw takes an index from [0, locked - 1) of the locked skins in ascending order, so the
// highest-numbered locked skin is bought only when it is the last one: skin 9 is always the
// ninth purchase. That order is the game's and is kept.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Sprite.h"
#include "game/ui/menu/SkinTable.h"

namespace eng {
class Button;
class Text;
struct Template;
} // namespace eng

class S_Shop_SkinManager : public eng::Component {
public:
    static constexpr int kPricePerSkin = 500;
    static constexpr int kSoldOutPrice = 5000;  // ten skins owned

    void describe(eng::Fields& f) override;
    void start() override;

    void RefreshSkinList();
    void GetLockedSkins();
    void BuyClicked();
    // Skin0Clicked .. Skin9Clicked, as the buttons call them.
    void SkinClicked(int id);
    template <int N>
    void SkinNClicked() { SkinClicked(N); }

    eng::Ref<eng::Text> totalCoinstxt;
    eng::Ref<eng::Text> priceTxt;
    eng::Ref<eng::Button> buyButton;
    eng::ObjectRef UI_ref;
    const eng::Template* UI_Discovery_ref = nullptr;
    eng::ObjectRef playerImage;
    const eng::Sprite* Locked_Skin = nullptr;
    // Per skin: its button, its picture, its picture when selected (SkinN, SkinN_Sprite,
    // SkinN_Selected in data).
    std::array<eng::Ref<eng::Button>, skins::kSkinCount> Skin{};
    std::array<const eng::Sprite*, skins::kSkinCount> Skin_Sprite{};
    std::array<const eng::Sprite*, skins::kSkinCount> Skin_Selected{};

    int price() const { return SkinPrice; }
    int ownedSkins() const { return numSkins; }

private:
    void setButtonPicture(int id, const eng::Sprite* sprite);

    std::vector<int> indexList;
    int SkinPrice = 0;
    int numSkins = 0;
};
