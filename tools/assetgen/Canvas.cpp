/*
 * Drawing primitives over one row-major pixel array. Nearly every shape ends in set, which drops
 * coordinates outside the grid, so the shape loops need no bounds checks of their own. Pixels are
 * replaced, not blended: a translucent colour overwrites what was there, and later calls win.
 * outline is the exception, rebuilding the whole array from what has been drawn so far, so it has
 * to come after the shapes it should surround.
 */
#include "Canvas.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace ag {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    // Rejected before the size_t casts below, where a negative size would turn into a huge
    // allocation.
    if (width <= 0 || height <= 0) throw std::invalid_argument("Canvas: empty size");
    pixels_.assign(size_t(width) * size_t(height), pal::Clear);
}

Rgba Canvas::get(int x, int y) const {
    return inside(x, y) ? pixels_[size_t(y) * size_t(width_) + size_t(x)] : pal::Clear;
}

void Canvas::set(int x, int y, Rgba c) {
    if (inside(x, y)) pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba c) {
    // Bresenham: whole pixels only, no anti-aliasing, so lines stay crisp when scaled.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // dy is negative, so err balances x steps against y steps. From (0,0) to (4,2) it starts at 4
    // - 2 = 2 and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::disc(double cx, double cy, double r, Rgba c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) set(x, y, c);
        }
}

void Canvas::ring(double cx, double cy, double r, Rgba c) {
    // A pixel of the disc is on the ring when a side neighbour falls outside it.
    auto in = [&](int x, int y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dx * dx + dy * dy <= r * r;
    };
    // The neighbour test uses geometry, not the grid, so a circle running off the canvas gets no
    // false edge along the border.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)))
                set(x, y, c);
}

void Canvas::roundRect(int x, int y, int w, int h, int radius, Rgba c) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Distance into the corner square, measured from the corner circle's centre.
            const int ox = i < radius ? radius - i : (i >= w - radius ? i - (w - 1 - radius) : 0);
            const int oy = j < radius ? radius - j : (j >= h - radius ? j - (h - 1 - radius) : 0);
            // The radius / 2 slack softens the cut: with radius 5 the limit is 27, so the top row
            // loses four pixels at each end and the next row two.
            if (ox * ox + oy * oy <= radius * radius + radius / 2) set(x + i, y + j, c);
        }
}

void Canvas::stamp(int x, int y, std::initializer_list<std::string_view> rows,
                   std::initializer_list<std::pair<char, Rgba>> key) {
    int j = 0;
    for (std::string_view row : rows) {
        for (int i = 0; i < int(row.size()); ++i)
            for (const auto& [ch, colour] : key)
                if (ch == row[size_t(i)]) set(x + i, y + j, colour);
        ++j;
    }
}

void Canvas::outline(Rgba c, bool corners) {
    auto opaque = [&](int x, int y) { return get(x, y).a != 0; };
    // Reads stay on the old pixels; writing in place would let fresh outline count as shape and
    // spread.
    std::vector<Rgba> next = pixels_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (opaque(x, y)) continue;
            bool touch = opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1);
            if (corners)
                touch = touch || opaque(x - 1, y - 1) || opaque(x + 1, y - 1) ||
                        opaque(x - 1, y + 1) || opaque(x + 1, y + 1);
            if (touch) next[size_t(y) * size_t(width_) + size_t(x)] = c;
        }
    pixels_ = std::move(next);
}

std::vector<uint8_t> Canvas::rgba() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (Rgba p : pixels_) out.insert(out.end(), {p.r, p.g, p.b, p.a});
    return out;
}

void Canvas::cross(int x, int y, int size, int height, Rgba c) {
    for (int i = 0; i < size; ++i) {
        fillRect(x + i, y + i, 2, height, c);
        // The mirrored stroke ends one column left of x.
        fillRect(x + size - 2 - i, y + i, 2, height, c);
    }
}

} // namespace ag
