#pragma once
// What the engine hands the backend to draw in one frame. Every position and size is in
// reference pixels: a 1280x720 screen with the origin at the top-left and y pointing down.
// The backend scales that area into its window with letterboxing. Items are drawn in order.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Sprite.h"

namespace eng {

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

enum class TextAlign { Left, Center, Right };

struct DrawItem {
    enum class Kind { Sprite, Rect, Text };
    Kind kind = Kind::Sprite;
    Vec2 center;           // centre of the quad (sprite, rect); anchor point of text
    Vec2 size;             // width and height, always positive (sprite, rect)
    float rotation = 0;    // degrees, clockwise on screen
    bool flipX = false;    // mirror the image horizontally (negative x scale)
    bool flipY = false;    // mirror the image vertically (negative y scale)
    Color color;           // multiplies the image; the fill for rects; the text colour
    const Sprite* sprite = nullptr;  // Kind::Sprite
    std::string text;      // Kind::Text
    float fontSize = 24;   // Kind::Text, reference pixels
    TextAlign align = TextAlign::Left;  // Kind::Text: which side of `center` the text sits on
    // Kind::Text: the widest the text may be drawn, 0 for no limit. The layout has fitted the
    // text to it already; the renderer squeezes what its rounding still makes wider.
    float maxWidth = 0;
    bool operator==(const DrawItem&) const = default;
};

// What the renderer scales a text item by so that `drawnPixels`, its rendered width in window
// pixels, stays within the item's maxWidth at `pixelsPerReference`: 1 when it fits or has no
// limit.
inline float textSqueeze(const DrawItem& item, float drawnPixels, float pixelsPerReference) {
    if (item.maxWidth <= 0 || drawnPixels <= 0) return 1;
    const float squeeze = item.maxWidth * pixelsPerReference / drawnPixels;
    return squeeze < 1 ? squeeze : 1;
}

struct DrawList {
    Color clear{0, 0, 0, 1};  // the background of the reference area
    std::vector<DrawItem> items;
    void reset() { items.clear(); }
    bool operator==(const DrawList&) const = default;
};

} // namespace eng
