// The layout's table of letter widths against the font the window draws with: the same
// advances, and lines that the renderer, rounding each letter to whole pixels, draws no wider
// than the fit leaves room for.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "engine/ui/TextMetrics.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Font {
    explicit Font(int pixels) {
        if (!TTF_WasInit()) TTF_Init();
        font = TTF_OpenFont(kFont, pixels);
    }
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
    TTF_Font* font = nullptr;
};

TEST(TextMetrics, TheTableHoldsTheFontsOwnAdvances) {
    Font f(2048);  // the font's design units, one to a pixel
    ASSERT_NE(f.font, nullptr) << TTF_GetError();
    for (int c = 32; c <= 126; ++c) {
        int advance = 0;
        ASSERT_EQ(TTF_GlyphMetrics(f.font, static_cast<Uint16>(c), nullptr, nullptr, nullptr, nullptr, &advance), 0);
        EXPECT_EQ(eng::textWidth(std::string(1, static_cast<char>(c)), 2048), static_cast<float>(advance)) << char(c);
    }
    EXPECT_EQ(eng::lineHeight(2048), static_cast<float>(TTF_FontLineSkip(f.font)));
}

// From the smallest letters a 480x270 window draws (24 px at 0.375) up to the titles.
TEST(TextMetrics, RenderedLinesStayWithinTheRoomTheFitLeaves) {
    const char* lines[] = {
        "Pro mode: keep running?", "2147483647", "Best in pro mode", "Leaderboards", "Rewarded video",
        "10. WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW   2147483647", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii: no score yet",
        "AVATAR WAVE To", "Keep running?",
    };
    for (int pixels : {9, 12, 18, 24, 32, 48, 52}) {
        Font f(pixels);
        ASSERT_NE(f.font, nullptr) << TTF_GetError();
        for (const char* line : lines) {
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(f.font, line, &w, &h), 0);
            const float measured = eng::textWidth(line, static_cast<float>(pixels));
            EXPECT_LE(static_cast<float>(w) * eng::kFitSlack, measured) << line << " at " << pixels << " px";
            EXPECT_GE(static_cast<float>(w), measured * 0.9f) << line << " at " << pixels << " px";
        }
    }
}

} // namespace
