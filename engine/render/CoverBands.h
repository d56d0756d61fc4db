#pragma once
// Which pixels of a big draw are sure to be painted over later in the same frame, so that a
// software renderer need not shade them: the rows of the run's floor, a line of opaque tiles
// across the whole view, hide the bottom quarter of the backdrop drawn before them, and a
// menu panel's opaque middle hides the backdrop and the shade under it.
//
// Works in window pixels (a pixel's centre is at +0.5). Bands are found from lines of opaque,
// unrotated quads that share their top and bottom edges exactly, as the tiles of one tiled
// sprite do (a single quad is a line of one). A pixel is taken as covered only when its
// centre lies at least kCoverMargin inside a quad, which is more than a renderer's rounding of
// the edges; a column on a seam between two tiles closer than that stays open and is drawn as
// before. So the picture never changes: only pixels that an opaque draw overwrites are skipped.
#include <cstddef>
#include <vector>

namespace eng {

inline constexpr float kCoverMargin = 1.0f / 64;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// An opaque quad as it will be drawn: its edges in window pixels and its place in the frame.
struct OpaqueQuad {
    float left, top, right, bottom;
    size_t order;
};

// Pixels of rows [top, bottom) and columns [left, right) that draws from `order` on paint
// over, except the listed open columns (seams too close to a pixel centre to be sure of).
struct CoverBand {
    int top = 0, bottom = 0;
    int left = 0, right = 0;
    std::vector<int> openColumns;
    size_t order = 0;  // the first of its quads; it hides only what was drawn before that
};

// The bands that `quads` make inside `clip`, sorted by top. A gap of more than a few columns
// in a line ends a band; bands narrower than a few dozen columns are left out. Bands may
// overlap (a backdrop is a band of every row, and the floor drawn after it bands of their own).
std::vector<CoverBand> findCoverBands(std::vector<OpaqueQuad> quads, const PixelRect& clip);

// The parts of `clip` through which a draw of bounds left..bottom (window pixels) at place
// `order` must still be made: everything but what later bands cover. Where two such bands
// share rows, the one with the higher top is used there and the other not. Empty when the
// draw is hidden whole; one rect equal to `clip` when nothing of it is.
void visibleParts(float left, float top, float right, float bottom, size_t order,
                  const std::vector<CoverBand>& bands, const PixelRect& clip, std::vector<PixelRect>& out);

} // namespace eng
