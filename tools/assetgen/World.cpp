// The level: ground the runner stands on, what kills it, and the sky behind. Tiles repeat,
// so every pattern here has a period that divides the tile size.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

// Small stones in the earth, shared by both ground tiles so the two join without a seam.
void earthStones(Canvas& c, int fromY) {
    static constexpr int kStones[][2] = {{2, 6}, {11, 8}, {6, 11}, {14, 13}, {1, 14}, {9, 3}};
    for (const auto& s : kStones) {
        if (s[1] < fromY) continue;
        c.set(s[0], s[1], Soil);
        c.set(s[0] + 1, s[1], Soil);
    }
}

// Grass on earth: a light lip on top so the surface edge reads at a glance.
void drawGround(Canvas& c) {
    c.fill(Earth);
    c.fillRect(0, 0, 16, 1, Lime);
    c.fillRect(0, 1, 16, 3, Leaf);
    c.fillRect(0, 4, 16, 1, Moss);
    // Grass hanging over the dark seam, irregular but periodic in 16.
    static constexpr int kTufts[] = {1, 2, 5, 9, 10, 13};
    for (int x : kTufts) c.set(x, 4, Leaf);
    static constexpr int kDrips[] = {2, 10};
    for (int x : kDrips) c.set(x, 5, Moss);
    earthStones(c, 7);
}

void drawGroundFill(Canvas& c) {
    c.fill(Earth);
    earthStones(c, 0);
}

// Two teeth per tile on a red base. The shape alone says "danger": nothing safe is pointed.
void drawDeadly(Canvas& c) {
    c.fillRect(0, 12, 16, 4, Red);
    c.fillRect(0, 12, 16, 1, Orange);
    constexpr int kTip = 2, kBase = 12;
    for (int tooth = 0; tooth < 2; ++tooth) {
        const int x0 = tooth * 8;
        for (int y = kTip; y < kBase; ++y) {
            // Half-width grows from 1 at the tip to 4 at the base.
            const int half = 1 + (y - kTip) * 3 / (kBase - 1 - kTip);
            for (int x = 4 - half; x < 4 + half; ++x)
                c.set(x0 + x, y, x < 4 ? Orange : Red);
            c.set(x0 + 4 - half, y, Yellow);  // lit edge
        }
    }
    c.outline(Ink);
}

// Stone blocks with an ink border: a solid thing to run into, clearly not floor.
void drawWall(Canvas& c) {
    c.fill(Steel);
    auto brick = [&](int x, int y, int w, int h) {
        c.fillRect(x, y, w, 1, Mist);
        c.fillRect(x, y, 1, h, Mist);
        c.fillRect(x, y + h - 1, w, 1, Slate);
        c.fillRect(x + w - 1, y + 1, 1, h - 1, Slate);
    };
    brick(1, 1, 7, 7);
    brick(9, 1, 6, 7);
    brick(1, 9, 4, 6);
    brick(6, 9, 9, 6);
    c.fillRect(0, 8, 16, 1, Ink);
    c.fillRect(8, 0, 1, 8, Ink);
    c.fillRect(5, 8, 1, 8, Ink);
    c.fillRect(0, 0, 16, 1, Ink);
    c.fillRect(0, 15, 16, 1, Ink);
    c.fillRect(0, 0, 1, 16, Ink);
    c.fillRect(15, 0, 1, 16, Ink);
}

// A wide, quiet sky. Each layer is periodic across the 128 px so the backdrop can repeat.
void drawBackground(Canvas& c) {
    const int w = c.width(), h = c.height();
    // Sky: two flat bands, lighter towards the horizon. A dithered seam would shimmer as
    // the camera moves; a clean edge stays still.
    constexpr int kSeam = 26;
    c.fillRect(0, 0, w, kSeam, SkyHigh);
    c.fillRect(0, kSeam, w, h - kSeam, SkyLow);

    // Flat-bottomed clouds made of overlapping puffs, drawn a width to either side as well
    // so that those crossing an edge wrap round.
    struct Puff { double x, y, r; };
    struct Cloud { double base; std::initializer_list<Puff> puffs; };
    const Cloud clouds[] = {
        {14, {{17, 12, 3}, {22, 10, 4.5}, {28, 12, 3}}},
        {20, {{80, 18, 2.5}, {84, 16.5, 3.5}, {89, 18, 2.5}}},
        {10, {{112, 8, 2.5}, {117, 7, 3.5}, {122, 9, 2}}},
    };
    for (const Cloud& k : clouds)
        for (int y = 0; y < int(k.base); ++y)
            for (int x = 0; x < w; ++x)
                for (const Puff& p : k.puffs)
                    for (double shift : {-double(w), 0.0, double(w)}) {
                        const double dx = x + 0.5 - p.x - shift, dy = y + 0.5 - p.y;
                        if (dx * dx + dy * dy <= p.r * p.r) c.set(x, y, SkyLow);
                    }

    auto hills = [&](double base, double a1, int k1, double p1, double a2, int k2, double p2, Rgba col) {
        constexpr double kTau = 2 * std::numbers::pi;
        for (int x = 0; x < w; ++x) {
            const double t = (x + 0.5) / w;
            const int top = int(std::lround(base - a1 * std::sin(kTau * k1 * t + p1) -
                                            a2 * std::sin(kTau * k2 * t + p2)));
            c.fillRect(x, top, 1, h - top, col);
        }
    };
    hills(46, 6, 2, 0.3, 2.5, 5, 1.0, HillFar);
    hills(57, 4, 3, 2.0, 1.5, 7, 0.5, HillNear);
}

} // namespace

void addWorld(Registry& r) {
    r.sprite({"Textures/World/Ground", 16, 16, 16, 0.5, 0.5, drawGround});
    r.sprite({"Textures/World/GroundFill", 16, 16, 16, 0.5, 0.5, drawGroundFill});
    r.sprite({"Textures/World/Deadly", 16, 16, 16, 0.5, 0.5, drawDeadly});
    r.sprite({"Textures/World/Wall", 16, 16, 16, 0.5, 0.5, drawWall});
    // 128 px at 6.4 px a unit is 20 x 11.25 units: exactly what the camera shows.
    r.sprite({"Textures/World/Background", 128, 72, 6.4, 0.5, 0.5, drawBackground});
}

} // namespace ag
