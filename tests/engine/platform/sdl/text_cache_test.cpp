// The window's cache of rendered texts, on SDL's software renderer over a plain surface (no
// display needed): a score counting up must not keep a texture for every number it showed,
// and a label that blinks must not be rendered again each time it comes back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/SdlParts.h"

namespace eng::sdl {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

DrawItem label(const std::string& text, float fontSize = 24) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = text;
    item.center = {640, 360};
    item.fontSize = fontSize;
    return item;
}

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // One frame at `now`: each of `texts` drawn, then the unused ones evicted.
    void frame(TextCache& cache, double now, const std::vector<std::string>& texts) {
        for (const std::string& t : texts) cache.draw(label(t, t == "Score" ? 24 : 48), box, now);
        cache.evictUnused(now);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Letterbox box = fitLetterbox(320, 180);
};

TEST_F(TextCacheTest, AScoreCountingUpKeepsOnlyTheNumbersShownLast) {
    TextCache cache(renderer, kFont);
    // Two seconds at 30 frames a second, inside the time an unused text is kept: "Score"
    // always, the frame's number as the score, and "Tap!" every eighth frame.
    for (int f = 1; f <= 60; ++f) {
        if (f % 8 == 0) frame(cache, f / 30.0, {"Score", std::to_string(f), "Tap!"});
        else frame(cache, f / 30.0, {"Score", std::to_string(f)});
    }
    // Drawn in the last frame: "Score" and "60". Unused, the 24 drawn last: "Tap!" (frame
    // 56) and the numbers 37 to 59.
    EXPECT_EQ(cache.size(), 2u + 24u);
    for (const char* kept : {"Score", "60", "59", "37", "Tap!"}) EXPECT_TRUE(cache.holds(kept)) << kept;
    for (const char* gone : {"36", "1"}) EXPECT_FALSE(cache.holds(gone)) << gone;
}

TEST_F(TextCacheTest, AFewTextsStayUntilTheyHaveBeenUnusedForThreeSeconds) {
    TextCache cache(renderer, kFont);
    for (int f = 1; f <= 5; ++f) frame(cache, f / 30.0, {"Score", std::to_string(f), "Tap!"});
    EXPECT_EQ(cache.size(), 7u);
    // Then "Score" alone: 2.99 s after the last "5" and "Tap!", and 3.01 s after.
    const double last = 5 / 30.0;
    frame(cache, last + 2.99, {"Score"});
    EXPECT_EQ(cache.size(), 3u) << "1 to 4 were last drawn over 3 s ago";
    for (const char* kept : {"Score", "5", "Tap!"}) EXPECT_TRUE(cache.holds(kept)) << kept;
    frame(cache, last + 3.01, {"Score"});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.holds("Score"));
}

} // namespace
} // namespace eng::sdl
