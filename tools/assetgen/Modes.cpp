// What tells the four other movement modes apart at a glance: a backdrop of its own per mode
// (a quiet sky in the mode's tint with a faint motif of its verb, drawn like the normal
// mode's backdrop, the same size, so the camera shows it whole), and the teeth that hang
// from ceilings in the modes that run upside down or fly.
#include <cmath>
#include <numbers>

#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

constexpr int kW = 128, kH = 72;

// Two flat bands, as the normal backdrop has: a clean seam stays still as the camera moves.
void sky(Canvas& c, Rgba high, Rgba low, int seam) {
    c.fillRect(0, 0, kW, seam, high);
    c.fillRect(0, seam, kW, kH - seam, low);
}

// Gravity: a floor and a ceiling of far hills, mirrored, with faint arrows pointing both ways.
void drawGravity(Canvas& c) {
    sky(c, SkyHigh, SkyLow, 36);
    constexpr double kTau = 2 * std::numbers::pi;
    for (int x = 0; x < kW; ++x) {
        const int rise = int(std::lround(6 + 3 * std::sin(kTau * 2 * (x + 0.5) / kW)));
        c.fillRect(x, kH - rise, 1, rise, HillFar);
        c.fillRect(x, 0, 1, rise, HillFar);
    }
    for (int i = 0; i < 4; ++i) {
        const int x = 14 + i * 32;
        const bool up = i % 2 == 0;
        c.stamp(x, up ? 24 : 34, up ? std::initializer_list<std::string_view>{"..M..", ".MMM.", "MMMMM", "..M..", "..M.."}
                                    : std::initializer_list<std::string_view>{"..M..", "..M..", "MMMMM", ".MMM.", "..M.."},
                {{'M', HillNear}});
    }
}

// Thrust: a dusk sky with rising chevrons, like exhaust seen from far off.
void drawThrust(Canvas& c) {
    sky(c, Slate, Steel, 30);
    for (int i = 0; i < 6; ++i) {
        const int x = 8 + i * 21, y = 16 + (i % 3) * 16;
        c.stamp(x, y, {"...S...", "..S.S..", ".S...S.", "S.....S"}, {{'S', i % 2 ? Mist : Steel}});
    }
    c.fillRect(0, kH - 6, kW, 6, Slate);
}

// Flip: a pale grid of switch cubes, every other one hollow, as the cubes in the course are.
void drawFlip(Canvas& c) {
    sky(c, Mist, SkyLow, 40);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 8; ++col) {
            const int x = 4 + col * 16, y = 6 + row * 16;
            if ((row + col) % 2 == 0) {
                c.fillRect(x, y, 8, 8, HillFar);
            } else {
                for (int k = 0; k < 8; k += 2) {
                    c.set(x + k, y, HillFar);
                    c.set(x + k, y + 7, HillFar);
                    c.set(x, y + k, HillFar);
                    c.set(x + 7, y + k, HillFar);
                }
            }
        }
}

// Snake: green-tinted sky crossed by a faint zigzag the length of the backdrop.
void drawSnake(Canvas& c) {
    sky(c, HillNear, HillFar, 34);
    for (int band = 0; band < 2; ++band)
        for (int x = 0; x < kW; ++x) {
            const int phase = x % 32;
            const int y = 14 + band * 34 + (phase < 16 ? phase : 32 - phase);
            c.fillRect(x, y, 1, 2, SkyLow);
        }
    c.fillRect(0, kH - 5, kW, 5, Moss);
}

} // namespace

void addModes(Registry& r) {
    // 128 px at 6.4 px a unit: the 20 x 11.25 units the camera shows, as the normal backdrop.
    r.sprite({"Textures/World/Background_G", kW, kH, 6.4, 0.5, 0.5, drawGravity});
    r.sprite({"Textures/World/Background_T", kW, kH, 6.4, 0.5, 0.5, drawThrust});
    r.sprite({"Textures/World/Background_F", kW, kH, 6.4, 0.5, 0.5, drawFlip});
    r.sprite({"Textures/World/Background_S", kW, kH, 6.4, 0.5, 0.5, drawSnake});
    // The floor's teeth turned over, for ceilings: the same drawing, mirrored top to bottom.
    const SpriteDef* floorTeeth = r.findSprite("Textures/World/Deadly");
    if (!floorTeeth) return;
    auto drawUp = floorTeeth->draw;
    const int w = floorTeeth->width, h = floorTeeth->height;
    r.sprite({"Textures/World/DeadlyCeiling", w, h, floorTeeth->ppu, 0.5, 0.5, [drawUp, w, h](Canvas& c) {
                  Canvas up(w, h);
                  drawUp(up);
                  for (int y = 0; y < h; ++y)
                      for (int x = 0; x < w; ++x) c.set(x, h - 1 - y, up.get(x, y));
              }});
}

} // namespace ag
