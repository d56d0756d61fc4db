/*
 * Checks how much of a surface hides what lies under it: whether every pixel is opaque, and which
 * largest rectangle is. Small helpers paint surfaces in memory, with alpha, without it or with a
 * palette, and tables of lambdas combine them into cases. The test that calls a lambda owns the
 * surface it returns and frees it after its checks. The last test applies the opacity check to the
 * game's image files, so it needs the asset folder as well.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "engine/platform/sdl/SdlParts.h"

namespace eng::sdl {
namespace {

// Surfaces are plain memory: none of these needs SDL_Init or a display.
SDL_Surface* rgba(int w, int h, Uint8 alpha) {
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is what lets
    // setAlpha find alpha at byte 3 of a pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 80, 120, alpha));
    return s;
}

// For 32-bit RGBA surfaces only, with no bounds check. The pitch is in bytes: in a 5x3 image with
// a pitch of 20, pixel (4, 2) has its alpha at 2 * 20 + 4 * 4 + 3 = 59, the last byte of 60.
void setAlpha(SDL_Surface* s, int x, int y, Uint8 alpha) {
    static_cast<Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3] = alpha;
}

// SDL pads rows to four bytes, so a row 7 pixels wide holds 21 bytes of colour in a pitch of 24.
// Code that walks the pixels must step by pitch, not by width.
SDL_Surface* rgb(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 20, 30));
    return s;
}

// A 2x2 image of palette entries 0 and 1; entry 2 is never used.
SDL_Surface* paletted(Uint8 alpha0, Uint8 alpha1, Uint8 alpha2) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colors[3] = {{200, 0, 0, alpha0}, {0, 200, 0, alpha1}, {0, 0, 200, alpha2}};
    // Sets the first three entries only.
    SDL_SetPaletteColors(s->format->palette, colors, 0, 3);
    Uint8* p = static_cast<Uint8*>(s->pixels);
    // Rows are "0 1" and "1 0"; the second starts at the pitch, since a row of two bytes is
    // padded.
    p[0] = 0; p[1] = 1; p[s->pitch] = 1; p[s->pitch + 1] = 0;
    return s;
}

// `make` is a function, so the static table holds no SDL memory and a surface exists only while
// its own test runs.
struct Case {
    const char* name;
    std::function<SDL_Surface*()> make;
    bool opaque;
};

// Opaque means alpha 255 exactly, so 254 already fails. The odd pixel sits in the first or last
// corner to catch a scan that starts late or stops early. A colour key or a clear palette entry
// counts only if some pixel uses it, and an empty image is opaque because it has no pixel to show
// through.
const Case kCases[] = {
    {"full alpha everywhere", [] { return rgba(5, 3, 255); }, true},
    {"one pixel just short of full, in the last corner",
     [] { SDL_Surface* s = rgba(5, 3, 255); setAlpha(s, 4, 2, 254); return s; }, false},
    {"one clear pixel in the first corner",
     [] { SDL_Surface* s = rgba(5, 3, 255); setAlpha(s, 0, 0, 0); return s; }, false},
    {"clear everywhere", [] { return rgba(5, 3, 0); }, false},
    {"no alpha channel", [] { return rgb(7, 3); }, true},
    {"a colour key that some pixel has",
     [] { SDL_Surface* s = rgb(7, 3); SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 10, 20, 30)); return s; },
     false},
    {"a colour key that no pixel has",
     [] { SDL_Surface* s = rgb(7, 3); SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 1, 2, 3)); return s; },
     true},
    {"a palette of opaque colours", [] { return paletted(255, 255, 255); }, true},
    {"a palette colour in use is translucent", [] { return paletted(255, 128, 255); }, false},
    {"only an unused palette colour is clear", [] { return paletted(255, 255, 0); }, true},
    {"an empty image", [] { return rgba(0, 0, 0); }, true},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ImageOpacityTest : public ::testing::TestWithParam<Case> {};

TEST_P(ImageOpacityTest, OpaqueOnlyWhenNothingCanShowThrough) {
    SDL_Surface* s = GetParam().make();
    ASSERT_NE(s, nullptr) << SDL_GetError();
    // EXPECT rather than ASSERT, so that a failure still reaches the free below.
    EXPECT_EQ(everyPixelOpaque(s), GetParam().opaque);
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ImageOpacityTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores: "no alpha
                             // channel" becomes "no_alpha_channel". Names must still differ after
                             // this. The cast is needed because isalnum is undefined for negative
                             // chars.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// What a sprite with see-through parts still hides of what is under it.
TEST(OpaqueInterior, IsTheLargestRectangleOfFullAlpha) {
    struct Shape {
        const char* name;
        std::function<SDL_Surface*()> make;
        SDL_Rect expected;
    };
    // Clears each hole in an opaque surface; holes may overlap, as the ring's strips do at its
    // corners.
    auto cut = [](int w, int h, std::initializer_list<SDL_Rect> holes) {
        SDL_Surface* s = rgba(w, h, 255);
        for (const SDL_Rect& r : holes)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) setAlpha(s, x, y, 0);
        return s;
    };
    // Areas decide. With its corners cut, the 12x6 panel offers 10 * 6 = 60 against 12 * 4 = 48.
    // Around the translucent pixel at (3, 1) of the 9x4 one, the right side gives 5 * 4 = 20, the
    // two rows below 9 * 2 = 18 and the left side 3 * 4 = 12. Alpha 200 splits as surely as 0
    // would.
    const Shape shapes[] = {
        {"opaque whole", [] { return rgba(7, 5, 255); }, {0, 0, 7, 5}},
        {"no alpha channel", [] { return rgb(7, 5); }, {0, 0, 7, 5}},
        {"clear whole", [] { return rgba(7, 5, 0); }, {0, 0, 0, 0}},
        {"a panel with its corners cut: the full-height middle beats the full-width one", [&] { return cut(12, 6, {{0, 0, 1, 1}, {11, 0, 1, 1}, {0, 5, 1, 1}, {11, 5, 1, 1}}); },
         {1, 0, 10, 6}},
        {"and the full-width middle of a tall one", [&] { return cut(6, 12, {{0, 0, 1, 1}, {5, 0, 1, 1}, {0, 11, 1, 1}, {5, 11, 1, 1}}); },
         {0, 1, 6, 10}},
        {"a see-through ring round a solid middle", [&] { return cut(8, 8, {{0, 0, 8, 2}, {0, 6, 8, 2}, {0, 0, 2, 8}, {6, 0, 2, 8}}); },
         {2, 2, 4, 4}},
        {"one translucent pixel splits the best choice", [&] {
             SDL_Surface* s = rgba(9, 4, 255);
             setAlpha(s, 3, 1, 200);
             return s;
         }, {4, 0, 5, 4}},
    };
    for (const Shape& shape : shapes) {
        SDL_Surface* s = shape.make();
        ASSERT_NE(s, nullptr) << shape.name;
        SDL_Rect r = opaqueInterior(s);
        EXPECT_EQ(r.x, shape.expected.x) << shape.name;
        EXPECT_EQ(r.y, shape.expected.y) << shape.name;
        EXPECT_EQ(r.w, shape.expected.w) << shape.name;
        EXPECT_EQ(r.h, shape.expected.h) << shape.name;
        SDL_FreeSurface(s);
    }
}

// The full-screen backdrops are most of every frame's pixels: drawn blended, a run's frame
// costs a software renderer about a fifth more. A backdrop given see-through pixels would
// still draw right, only slower, so this says it where no picture would.
TEST(ImageOpacity, TheGameBackdropsAreOpaqueAndCharactersAreNot) {
    const std::string root = TAVRUNE_ASSET_ROOT;
    // The player image is the counterexample: without it, a check that always answered true would
    // pass.
    const std::pair<const char*, bool> files[] = {
        {"/Textures/World/Background.png", true},   {"/Textures/World/Background_F.png", true},
        {"/Textures/World/Background_G.png", true}, {"/Textures/World/Background_S.png", true},
        {"/Textures/World/Background_T.png", true}, {"/Textures/PlayerSkins/Basic/Player_N.png", false},
    };
    for (auto [file, opaque] : files) {
        SDL_Surface* s = IMG_Load((root + file).c_str());
        ASSERT_NE(s, nullptr) << file << ": " << IMG_GetError();
        EXPECT_EQ(everyPixelOpaque(s), opaque) << file;
        SDL_FreeSurface(s);
    }
}

} // namespace
} // namespace eng::sdl
