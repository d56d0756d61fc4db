#include "engine/render/CoverBands.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The first and one-past-last pixel whose centre lies at least the margin inside lo..hi.
int firstInside(float lo) { return static_cast<int>(std::ceil(lo + kCoverMargin - 0.5f)); }
int endInside(float hi) { return static_cast<int>(std::ceil(hi - kCoverMargin - 0.5f)); }

// Seams a renderer might leave open; a line with more is not worth the extra draws.
constexpr size_t kMaxOpenColumns = 8;
// Narrower bands save less than the draws they split cost.
constexpr int kMinColumns = 32;

} // namespace

std::vector<CoverBand> findCoverBands(std::vector<OpaqueQuad> quads, const PixelRect& clip) {
    // Lines: quads with the very same top and bottom, in drawing order within each line.
    std::stable_sort(quads.begin(), quads.end(), [](const OpaqueQuad& a, const OpaqueQuad& b) {
        return a.top != b.top ? a.top < b.top : a.bottom < b.bottom;
    });
    std::vector<CoverBand> bands;
    for (size_t begin = 0; begin < quads.size();) {
        size_t end = begin;
        while (end < quads.size() && quads[end].top == quads[begin].top && quads[end].bottom == quads[begin].bottom)
            ++end;
        std::vector<OpaqueQuad> line(quads.begin() + static_cast<std::ptrdiff_t>(begin),
                                     quads.begin() + static_cast<std::ptrdiff_t>(end));
        begin = end;

        CoverBand band;
        band.top = std::max(firstInside(line.front().top), clip.y);
        band.bottom = std::min(endInside(line.front().bottom), clip.y + clip.h);
        if (band.top >= band.bottom) continue;

        // Runs of columns covered with at most a few seams open; a wider gap ends a band.
        std::sort(line.begin(), line.end(), [](const OpaqueQuad& a, const OpaqueQuad& b) { return a.left < b.left; });
        bool open = false;
        auto finish = [&] {
            if (open && band.right - band.left >= kMinColumns) bands.push_back(band);
            open = false;
        };
        for (const OpaqueQuad& q : line) {
            const int from = std::max(firstInside(q.left), clip.x);
            const int to = std::min(endInside(q.right), clip.x + clip.w);
            if (to <= from) continue;
            if (open && from <= band.right + static_cast<int>(kMaxOpenColumns - band.openColumns.size())) {
                for (int c = band.right; c < from; ++c) band.openColumns.push_back(c);
                band.right = std::max(band.right, to);
                band.order = std::min(band.order, q.order);
                continue;
            }
            finish();
            band.left = from;
            band.right = to;
            band.openColumns.clear();
            band.order = q.order;
            open = true;
        }
        finish();
    }

    std::sort(bands.begin(), bands.end(), [](const CoverBand& a, const CoverBand& b) {
        return a.top != b.top ? a.top < b.top : a.order < b.order;
    });
    return bands;
}

void visibleParts(float left, float top, float right, float bottom, size_t order,
                  const std::vector<CoverBand>& bands, const PixelRect& clip, std::vector<PixelRect>& out) {
    out.clear();
    // Every pixel the draw can touch, and a little more: a renderer rounds edges its own way.
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(left)) - 1);
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(right)) + 1);
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(top)) - 1);
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(bottom)) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    bool hidden = false;
    int row = y0;  // rows above this one are dealt with
    for (const CoverBand& band : bands) {  // sorted by top
        if (band.order <= order) continue;
        // Rows an earlier band in this walk already hid stay as it left them, open columns
        // and all: never less drawn than needed.
        const int from = std::max({band.top, y0, row}), to = std::min(band.bottom, y1);
        const int left = std::max(band.left, x0), right = std::min(band.right, x1);
        if (from >= to || left >= right) continue;
        hidden = true;
        if (row < from) out.push_back({x0, row, x1 - x0, from - row});
        if (x0 < left) out.push_back({x0, from, left - x0, to - from});
        for (int c : band.openColumns)
            if (c >= left && c < right) out.push_back({c, from, 1, to - from});
        if (right < x1) out.push_back({right, from, x1 - right, to - from});
        row = to;
    }
    if (!hidden) {
        out.push_back(clip);
        return;
    }
    if (row < y1) out.push_back({x0, row, x1 - x0, y1 - row});
}

} // namespace eng
