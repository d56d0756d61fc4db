// The skin shop and the discovery screen, reached as a player does (main menu, More, Shop):
// the price table, the buy rule at and below the price, the random draw with fixed seeds and
// its fixed tail, selection, and the trip through the discovery screen and back.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/ParticleSystem.h"
#include "game/ui/menu/S_Discover.h"
#include "game/ui/menu/S_Shop_SkinManager.h"
#include "game/ui/menu/S_UI_Menu.h"
#include "game/ui/menu/SkinCatalogue.h"
#include "game/ui/menu/SkinTable.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using test::MenuGame;

// Opens the shop from a registry prepared by `before`.
struct Shop {
    explicit Shop(const std::function<void()>& before = {}, uint64_t seed = 1)
        : g(before, {"MoreButton", "ShopButton"}, seed) {}
    S_Shop_SkinManager* manager() const { return g.component<S_Shop_SkinManager>(); }
    std::string button(int id) const { return g.picture("Skins/Skin" + std::to_string(id) + "Button"); }
    // Buys once and returns the skin bought (0: nothing was bought).
    int buy() {
        g.press("BuyButton");
        return g.screen() == "UI_Discover" ? S_Instance::selectedSkinID : 0;
    }
    MenuGame g;
};

std::string skinButton(int id, bool selected) {
    return "Textures/UI/Skins/Skin" + std::to_string(id) + (selected ? "_Selected" : "");
}

TEST(S_Shop_SkinManager, AFreshShopShowsSkinZeroSelectedAndTheRestLocked) {
    Shop s;
    ASSERT_EQ(s.g.screen(), "UI_ShopScreen");
    ASSERT_NE(s.manager(), nullptr);
    EXPECT_EQ(s.manager()->ownedSkins(), 1);
    EXPECT_EQ(s.g.text("BuyButton/Price"), "500");
    EXPECT_EQ(s.button(0), skinButton(0, true));
    for (int id = 1; id < 10; ++id) EXPECT_EQ(s.button(id), "Textures/UI/Skins/Locked") << id;
    EXPECT_EQ(s.g.picture("Player_png"), "Textures/PlayerSkins/Basic/Player_N");
    EXPECT_EQ(s.g.text("Balance/Count"), "0") << "the balance shows from the first frame";
}

// 500 per owned skin, skin 0 included; at ten the buy button is gone.
TEST(S_Shop_SkinManager, ThePriceGrowsWithTheSkinsOwned) {
    for (int owned = 1; owned <= 10; ++owned) {
        SCOPED_TRACE(owned);
        Shop s([&] {
            for (int id = 1; id < owned; ++id) test::ownSkins({id});
        });
        EXPECT_EQ(s.manager()->price(), owned * 500);
        EXPECT_EQ(s.g.text("BuyButton/Price"), owned < 10 ? std::to_string(owned * 500) : "<none>");
        EXPECT_EQ(s.g.object("BuyButton") != nullptr, owned < 10);
    }
}

TEST(S_Shop_SkinManager, BuyingNeedsThePriceAndEqualIsEnough) {
    {
        Shop s([] { S_Instance::totalCoins = 499; });
        EXPECT_EQ(s.buy(), 0);
        EXPECT_EQ(s.g.screen(), "UI_ShopScreen");
        EXPECT_EQ(S_Instance::totalCoins, 499);
        EXPECT_FALSE(s.g.saved());
    }
    {
        Shop s([] { S_Instance::totalCoins = 500; });
        const int bought = s.buy();
        EXPECT_GE(bought, 1);
        EXPECT_LE(bought, 8);
        EXPECT_EQ(S_Instance::totalCoins, 0);
        EXPECT_TRUE(s.g.saved());
        // What the file holds is what memory holds.
        S_Instance::Reset();
        S_Instance::Load();
        EXPECT_EQ(S_Instance::totalCoins, 0);
        EXPECT_EQ(S_Instance::selectedSkinID, bought);
    }
}

// With all nine locked the draw is from index 0..7 of [0..8]: skins 1..8, never 9. Over a
// range of seeds every one of 1..8 comes up, and a seed always gives the same skin.
TEST(S_Shop_SkinManager, TheFirstPurchaseIsNeverSkinNineAndASeedRepeatsIt) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        int first = 0, again = 0;
        for (int* out : {&first, &again}) {
            Shop s([] { S_Instance::totalCoins = 500; }, seed);
            *out = s.buy();
        }
        EXPECT_EQ(first, again) << "seed " << seed;
        EXPECT_NE(first, 9) << "seed " << seed;
        seen.insert(first);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(S_Shop_SkinManager, TheLastTwoLockedAreBoughtLowerFirstAndNineLast) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        Shop s([] {
            test::ownSkins({1, 2, 3, 5, 6, 7, 8});
            S_Instance::totalCoins = 100000;
        }, seed);
        EXPECT_EQ(s.buy(), 4) << "seed " << seed;
    }
    Shop s([] {
        test::ownSkins({1, 2, 3, 4, 5, 6, 7, 8});
        S_Instance::totalCoins = 4500;
    });
    EXPECT_EQ(s.manager()->price(), 4500);
    EXPECT_EQ(s.buy(), 9);
    EXPECT_EQ(S_Instance::totalCoins, 0);
    s.g.press("BackButton");  // the discovery screen's back: a new shop
    ASSERT_EQ(s.g.screen(), "UI_ShopScreen");
    EXPECT_EQ(s.manager()->price(), 5000);
    EXPECT_EQ(s.g.object("BuyButton"), nullptr) << "nothing is left to buy";
    EXPECT_EQ(s.button(9), skinButton(9, true));
}

// A purchase selects the new skin, dresses the registry in its row, shows it large under the
// sparks; the discovery screen's back button clears the sparks and shows the next price.
TEST(S_Shop_SkinManager, APurchaseShowsTheNewSkinAndTheShopComesBackWithTheNextPrice) {
    Shop s([] { S_Instance::totalCoins = 1700; });
    const int bought = s.buy();
    ASSERT_GE(bought, 1);
    EXPECT_EQ(s.g.screen(), "UI_Discover");
    EXPECT_EQ(s.g.screenCount(), 1);
    EXPECT_EQ(S_Instance::totalCoins, 1200);
    EXPECT_EQ(S_Instance::N_FloorSprite->path, skins::spritePath(bought, 0));
    EXPECT_EQ(S_Instance::S_AirSprite->path, skins::spritePath(bought, 9));
    EXPECT_EQ(s.g.picture("SkinImg"), "Textures/UI/Discover/Skin" + std::to_string(bought));
    S_Discover* discover = s.g.component<S_Discover>();
    ASSERT_NE(discover, nullptr);
    ASSERT_TRUE(discover->particles());
    EXPECT_EQ(discover->particles()->parent(), nullptr) << "the sparks are an object of their own";
    EXPECT_NE(discover->particles()->getComponent<eng::ParticleSystem>(), nullptr);
    eng::ObjectRef sparks = discover->particles();

    ASSERT_TRUE(s.g.press("ContinueButton"));
    EXPECT_FALSE(sparks);
    ASSERT_EQ(s.g.screen(), "UI_ShopScreen");
    EXPECT_EQ(s.g.text("BuyButton/Price"), "1000");
    EXPECT_EQ(s.button(0), skinButton(0, false));
    EXPECT_EQ(s.button(bought), skinButton(bought, true));
}

TEST(S_Shop_SkinManager, AnOwnedSkinIsSelectedAndALockedOneChangesNothingButStillSaves) {
    Shop s([] { test::ownSkins({3}); });
    ASSERT_TRUE(s.g.press("Skin3Button"));
    EXPECT_EQ(S_Instance::selectedSkinID, 3);
    EXPECT_EQ(s.button(3), skinButton(3, true));
    EXPECT_EQ(s.button(0), skinButton(0, false));
    EXPECT_EQ(s.g.picture("Player_png"), "Textures/PlayerSkins/Rainbow/Player_rainbow_N");
    EXPECT_TRUE(s.g.saved());

    std::filesystem::remove(s.g.savePath());
    ASSERT_TRUE(s.g.press("Skin5Button"));
    EXPECT_EQ(S_Instance::selectedSkinID, 3);
    EXPECT_EQ(s.button(5), "Textures/UI/Skins/Locked");
    EXPECT_EQ(s.button(3), skinButton(3, true));
    EXPECT_TRUE(s.g.saved()) << "a locked skin's button saves too";
}

// The two places that resolve a skin leave the registry the same.
TEST(S_Shop_SkinManager, TheShopAndTheMenuResolveTheSameSprites) {
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        Shop s([&] {
            test::ownSkins({1, 2, 3, 4, 5, 6, 7, 8, 9});
            S_Instance::selectedSkinID = id;
        });
        const eng::Sprite* fromShop[skins::kSpritesPerSkin];
        for (int col = 0; col < skins::kSpritesPerSkin; ++col) {
            fromShop[col] = SkinCatalogue::registryField(col);
            SkinCatalogue::registryField(col) = nullptr;
        }
        s.g.press("BackButton");
        s.g.press("BackButton");
        ASSERT_NE(s.g.component<S_UI_Menu>(), nullptr);
        for (int col = 0; col < skins::kSpritesPerSkin; ++col) {
            ASSERT_NE(fromShop[col], nullptr);
            EXPECT_EQ(fromShop[col], SkinCatalogue::registryField(col)) << col;
            EXPECT_EQ(fromShop[col]->path, skins::spritePath(id, col));
        }
    }
}

} // namespace
