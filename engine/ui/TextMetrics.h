#pragma once
// How wide a line of the game's one font (DejaVu Sans Bold) is, without the font: the layout
// runs headless and before any window exists. The advances are the font's own, in its design
// units; sdl_tests holds them to the font file. A character outside printable ASCII counts as
// wide as the widest the table holds ('W'), so an unknown letter makes a line look longer,
// never shorter, than it draws.
//
// fitText() is what a Text does with a box: a line that fits is kept as it is; one that does
// not is wrapped at spaces when the label may wrap and the lines fit the height, and otherwise
// drawn smaller until it fits. Nothing is cut. The window's renderer rounds each letter to
// whole pixels, which can make a line a few per cent wider than the table says, so the fit
// keeps kFitSlack in hand and the renderer squeezes what still comes out too wide
// (textSqueeze in DrawList.h).
#include <string>
#include <string_view>

namespace eng {

// The width of the widest line of `text` ('\n' breaks lines) at `fontSize` reference pixels.
float textWidth(std::string_view text, float fontSize);
// The distance from one line to the next at `fontSize`.
float lineHeight(float fontSize);

// The share of a box's width a fitted line may take: room for the renderer's rounding.
inline constexpr float kFitSlack = 0.96f;

struct FittedText {
    std::string text;  // with '\n' where it was wrapped
    float fontSize = 0;
};

// `width` and `height` are the box's; a width of 0 or less leaves the text as it is, and a
// height of 0 or less does not limit a single line.
FittedText fitText(const std::string& text, float fontSize, float width, float height, bool wrap);

} // namespace eng
