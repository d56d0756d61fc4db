/*
 * Lists gifts that unlock at best-score thresholds and pay coins once. start() gives each button
 * one of three pictures: out of reach, already claimed, or open to claim. GiftClicked() then reads
 * that picture back as the button's state, so the sprite on the button decides whether a press
 * pays.
 */
#include "game/ui/menu/S_UI_Gift.h"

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

namespace {

template <size_t... I>
void bindGiftMethods(eng::Fields& f, std::index_sequence<I...>) {
    // Names count from 1 while the pack counts from 0: I = 0 binds "Gift1_Clicked" to
    // GiftNClicked<1>.
    static const std::array<std::string, sizeof...(I)> names{("Gift" + std::to_string(I + 1) + "_Clicked")...};
    (f.method(names[I].c_str(), &S_UI_Gift::GiftNClicked<int(I) + 1>), ...);
}

} // namespace

// Each row holds the score needed, the coins paid and a pointer to the claimed flag in S_Instance.
// The table is const, but the flags it points to can still be written.
const std::array<S_UI_Gift::Gift, S_UI_Gift::kGifts>& S_UI_Gift::gifts() {
    static const std::array<Gift, kGifts> table{{
        {1000, 50, &S_Instance::gift1},
        {5000, 100, &S_Instance::gift2},
        {10000, 200, &S_Instance::gift3},
        {20000, 400, &S_Instance::gift4},
        {30000, 800, &S_Instance::gift5},
        {40000, 1500, &S_Instance::gift6},
        {50000, 1750, &S_Instance::gift7},
        {75000, 2000, &S_Instance::gift8},
        {100000, 5000, &S_Instance::gift9},
    }};
    return table;
}

void S_UI_Gift::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("UI_More_ref", UI_More_ref);
    f("Empty_Button_Image", Empty_Button_Image);
    f("No_Button_Image", No_Button_Image);
    f("Yes_Button_Image", Yes_Button_Image);
    for (int i = 0; i < kGifts; ++i) {
        const std::string n = std::to_string(i + 1);
        f(("coin" + n).c_str(), coin[size_t(i)]);
        f(("text" + n).c_str(), text[size_t(i)]);
        f(("button" + n).c_str(), button[size_t(i)]);
    }
    bindGiftMethods(f, std::make_index_sequence<kGifts>());
    f.method("BackClicked", &S_UI_Gift::BackClicked);
}

void S_UI_Gift::setPicture(int index, const eng::Sprite* sprite) {
    const eng::Ref<eng::Button>& b = button[size_t(index)];
    if (b && b->image()) b->image()->setSprite(sprite);
}

void S_UI_Gift::removeReward(int index) {
    engine().destroy(eng::ObjectRef(coin[size_t(index)].gameObject()));
    engine().destroy(eng::ObjectRef(text[size_t(index)].gameObject()));
}

void S_UI_Gift::start() {
    for (int i = 0; i < kGifts; ++i) {
        const Gift& g = gifts()[size_t(i)];
        // Reaching the threshold exactly is enough. With a best of 5000 and only gift1 claimed,
        // the first button shows Yes, the second is open and the other seven show No. Only
        // bestScore counts here, not the pro best.
        if (S_Instance::bestScore < g.threshold) {
            setPicture(i, No_Button_Image);
            removeReward(i);
        } else if (*g.claimed) {
            setPicture(i, Yes_Button_Image);
            removeReward(i);
        } else {
            setPicture(i, Empty_Button_Image);
        }
    }
}

// Takes the gift number from 1 to kGifts; any other number is ignored.
void S_UI_Gift::GiftClicked(int n) {
    const int i = n - 1;
    if (i < 0 || i >= kGifts) return;
    const eng::Ref<eng::Button>& b = button[size_t(i)];
    // Only an open gift still carries the empty picture. A button without an image cannot show
    // that state, so it pays nothing.
    if (!b || !b->image() || b->image()->sprite() != Empty_Button_Image) return;
    // The picture changes before the coins are paid, so a second press stops at the test above.
    setPicture(i, Yes_Button_Image);
    removeReward(i);
    const Gift& g = gifts()[size_t(i)];
    Wallet::Earn(g.reward);
    *g.claimed = true;
    // Saved after both the coins and the flag are set, so the stored state holds the two together.
    S_Instance::Save();
}

void S_UI_Gift::BackClicked() { MenuScreen::replace(*this, UI_More_ref, UI_ref); }
