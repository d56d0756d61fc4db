#pragma once
// Which pixels of a big draw are sure to be painted over later in the same frame, so that a
// software renderer need not shade them: the rows of the run's floor, a line of opaque tiles
// across the whole view, hide the bottom quarter of the backdrop drawn before them.
//
// Works in window pixels (a pixel's centre is at +0.5). Only whole rows across the drawing area
// count, found from lines of opaque, unrotated quads that share their top and bottom edges
// exactly, as the tiles of one tiled sprite do. A pixel is taken as covered only when its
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

// Rows [top, bottom) that are painted across the whole clip width by draws from `order` on,
// except the listed open columns (seams too close to a pixel centre to be sure of).
struct CoverBand {
    int top = 0, bottom = 0;
    std::vector<int> openColumns;
    size_t order = 0;  // the first of its quads; it hides only what was drawn before that
};

// The bands that `quads` make inside `clip`, sorted by top. A line with a gap wider than a few
// columns, or that does not reach both sides of the clip, makes none. Bands may overlap (a
// backdrop is a band of every row, and the floor drawn after it bands of their own).
std::vector<CoverBand> findCoverBands(std::vector<OpaqueQuad> quads, const PixelRect& clip);

// The parts of `clip` through which a draw of bounds left..bottom (window pixels) at place
// `order` must still be made: everything but the rows of later bands, and those bands' open
// columns. Empty when the draw is hidden whole; one rect equal to `clip` when nothing of it is.
void visibleParts(float left, float top, float right, float bottom, size_t order,
                  const std::vector<CoverBand>& bands, const PixelRect& clip, std::vector<PixelRect>& out);

} // namespace eng
