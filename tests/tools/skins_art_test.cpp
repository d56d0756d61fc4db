// The runner sprites drawn for the skin catalogue: one per catalogue name, each in the
// character look (16 px, ringed in ink), and ten skins that a player tells apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Registry.h"
#include "game/ui/menu/SkinTable.h"

namespace {

std::vector<ag::Rgba> pixels(const ag::SpriteDef& def) {
    ag::Canvas c(def.width, def.height);
    def.draw(c);
    std::vector<ag::Rgba> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) out.push_back(c.get(x, y));
    return out;
}

// How many pixels two same-sized pictures disagree on.
int difference(const std::vector<ag::Rgba>& a, const std::vector<ag::Rgba>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += !(a[i] == b[i]);
    return n;
}

TEST(SkinArt, EveryCatalogueNameIsDrawnAsAnOutlinedRunner) {
    const ag::Registry reg = ag::buildRegistry();
    for (int id = 0; id < skins::kSkinCount; ++id)
        for (int col = 0; col < skins::kSpritesPerSkin; ++col) {
            const std::string path = skins::spritePath(id, col);
            SCOPED_TRACE(path);
            const ag::SpriteDef* def = reg.findSprite(path);
            ASSERT_NE(def, nullptr);
            EXPECT_EQ(def->width, 16);
            EXPECT_EQ(def->height, 16);
            EXPECT_DOUBLE_EQ(def->ppu, 320);
            ag::Canvas c(16, 16);
            def->draw(c);
            auto clear = [&](int x, int y) { return c.inside(x, y) && c.get(x, y).a == 0; };
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (c.get(x, y).a && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))) {
                        ASSERT_EQ(c.get(x, y), ag::pal::Ink) << "edge pixel " << x << "," << y;
                    }
        }
}

// In every mode and state, each pair of skins differs in a good part of the picture (not a
// pixel or two), and within a skin the ten poses are ten different pictures.
TEST(SkinArt, TenSkinsAndTenPosesDiffer) {
    const ag::Registry reg = ag::buildRegistry();
    std::vector<std::vector<std::vector<ag::Rgba>>> img(skins::kSkinCount);
    for (int id = 0; id < skins::kSkinCount; ++id)
        for (int col = 0; col < skins::kSpritesPerSkin; ++col)
            img[size_t(id)].push_back(pixels(*reg.findSprite(skins::spritePath(id, col))));
    for (int col = 0; col < skins::kSpritesPerSkin; ++col)
        for (int a = 0; a < skins::kSkinCount; ++a)
            for (int b = a + 1; b < skins::kSkinCount; ++b)
                EXPECT_GE(difference(img[size_t(a)][size_t(col)], img[size_t(b)][size_t(col)]), 24)
                    << "skins " << a << " and " << b << " in column " << col;
    for (int id = 0; id < skins::kSkinCount; ++id)
        for (int a = 0; a < skins::kSpritesPerSkin; ++a)
            for (int b = a + 1; b < skins::kSpritesPerSkin; ++b)
                EXPECT_GT(difference(img[size_t(id)][size_t(a)], img[size_t(id)][size_t(b)]), 0)
                    << "skin " << id << " columns " << a << " and " << b;
}

// The shop's pictures: a normal and a selected tile per skin, one locked tile, and a large
// picture for each skin that can be discovered (1..9).
TEST(SkinArt, ShopPicturesExistForEverySkin) {
    const ag::Registry reg = ag::buildRegistry();
    int count = 0;
    for (const auto& s : reg.sprites())
        count += s.path.rfind("Textures/UI/Skins/", 0) == 0 || s.path.rfind("Textures/UI/Discover/", 0) == 0;
    EXPECT_EQ(count, 10 + 10 + 1 + 9);
    for (int id = 0; id < skins::kSkinCount; ++id) {
        const std::string n = std::to_string(id);
        EXPECT_NE(reg.findSprite("Textures/UI/Skins/Skin" + n), nullptr) << n;
        EXPECT_NE(reg.findSprite("Textures/UI/Skins/Skin" + n + "_Selected"), nullptr) << n;
        EXPECT_EQ(reg.findSprite("Textures/UI/Discover/Skin" + n) != nullptr, id > 0) << n;
    }
    EXPECT_NE(reg.findSprite("Textures/UI/Skins/Locked"), nullptr);
}

} // namespace
