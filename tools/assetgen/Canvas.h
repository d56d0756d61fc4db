#pragma once
// A small pixel grid to draw sprites on. Coordinates are pixels with (0,0) at the top-left,
// as the PNG stores them; drawing outside the grid is silently clipped so that shapes can
// run off an edge (tiles that must repeat seamlessly rely on this).
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "Palette.h"

namespace ag {

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgba get(int x, int y) const;  // Clear outside the grid
    void set(int x, int y, Rgba c);
    void fill(Rgba c) { fillRect(0, 0, width_, height_, c); }
    void fillRect(int x, int y, int w, int h, Rgba c);
    void line(int x0, int y0, int x1, int y1, Rgba c);
    // An X of `size` diagonal steps from (x, y), each stroke 2 pixels wide and `height` tall.
    void cross(int x, int y, int size, int height, Rgba c);

    // Circles take a real centre so that even-sized discs (centre between pixels) come out
    // symmetric; a pixel belongs to the disc when its centre is within the radius.
    void disc(double cx, double cy, double r, Rgba c);
    void ring(double cx, double cy, double r, Rgba c);  // one pixel thick, inner edge of the disc

    // A filled rectangle with its corners cut to a radius, for panels and buttons.
    void roundRect(int x, int y, int w, int h, int radius, Rgba c);

    // Paints a picture written as rows of characters; each character is looked up in `key`,
    // and characters missing from it (use '.') leave the canvas as it was.
    void stamp(int x, int y, std::initializer_list<std::string_view> rows,
               std::initializer_list<std::pair<char, Rgba>> key);

    // Rings every opaque shape with `c` on the transparent pixels that touch it. With
    // `corners` false only side neighbours count, which rounds the outline off the way
    // hand-drawn pixel art does.
    void outline(Rgba c, bool corners = false);

    // Rows from the top, 4 bytes a pixel, as encodePng wants them.
    std::vector<uint8_t> rgba() const;

private:
    int width_, height_;
    std::vector<Rgba> pixels_;
};

} // namespace ag
