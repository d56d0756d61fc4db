// The outside services' own screens: the local ad service's short "video" (a loop of frames
// of the runner crossing a field of coins) and the icons of its skip button and of the
// leaderboard screen's close button.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

constexpr int kVideoWidth = 64, kVideoHeight = 36;
constexpr int kVideoFrames = 8;
constexpr int kGroundY = 28;

// One frame: the hills and ground scroll left by a whole period over the loop, the runner
// hops once, and a coin spins in front of it, so frame 7 runs on into frame 0 without a jump.
void drawVideoFrame(Canvas& c, int frame) {
    const double t = static_cast<double>(frame) / kVideoFrames;
    for (int y = 0; y < kGroundY; ++y) c.fillRect(0, y, kVideoWidth, 1, y < kGroundY / 2 ? SkyHigh : SkyLow);
    c.disc(52, 7, 4, Yellow);
    for (int x = 0; x < kVideoWidth; ++x) {
        const double phase = (x + t * 32) * 2 * std::numbers::pi / 32;
        const int top = kGroundY - 5 - static_cast<int>(std::lround(3 * std::sin(phase)));
        c.fillRect(x, top, 1, kGroundY - top, HillNear);
    }
    c.fillRect(0, kGroundY, kVideoWidth, 1, Lime);
    c.fillRect(0, kGroundY + 1, kVideoWidth, 2, Leaf);
    c.fillRect(0, kGroundY + 3, kVideoWidth, kVideoHeight - kGroundY - 3, Earth);
    for (int x = frame * 2 % 8; x < kVideoWidth; x += 8) c.set(x, kGroundY + 5, Soil);

    // The runner: a hop of four pixels at the loop's middle.
    const int hop = static_cast<int>(std::lround(4 * std::sin(t * std::numbers::pi)));
    const int rx = 18, ry = kGroundY - 8 - hop;
    c.fillRect(rx, ry, 6, 8, Orange);
    c.fillRect(rx + 3, ry + 2, 2, 2, White);
    c.fillRect(rx - 1, ry - 1, 8, 1, Ink);
    c.fillRect(rx - 1, ry + 8, 8, 1, Ink);
    c.fillRect(rx - 1, ry, 1, 8, Ink);
    c.fillRect(rx + 6, ry, 1, 8, Ink);

    // The coin turns: its width follows the cosine of the loop.
    const int coinHalf = std::max(0, static_cast<int>(std::lround(2.5 * std::abs(std::cos(t * 2 * std::numbers::pi)))));
    c.fillRect(40 - coinHalf, kGroundY - 12, 2 * coinHalf + 1, 5, Gold);
    c.fillRect(40 - std::max(0, coinHalf - 1), kGroundY - 11, std::max(1, 2 * coinHalf - 1), 3, Yellow);
}

// Skip: two right-pointing chevrons and a bar.
void drawIconSkip(Canvas& c) {
    for (int i = 0; i < 5; ++i) {
        c.fillRect(2 + i, 3 + i, 1, 10 - 2 * i, White);
        c.fillRect(7 + i, 3 + i, 1, 10 - 2 * i, White);
    }
    c.fillRect(12, 3, 2, 10, White);
    c.outline(Ink);
}

// Close: a cross.
void drawIconClose(Canvas& c) {
    c.cross(3, 3, 10, 1, White);
    c.outline(Ink);
}

} // namespace

void addServices(Registry& r) {
    for (int f = 0; f < kVideoFrames; ++f)
        r.sprite({"Textures/Services/Video" + std::to_string(f), kVideoWidth, kVideoHeight, 16, 0.5, 0.5,
                  [f](Canvas& c) { drawVideoFrame(c, f); }});
    r.sprite({"Textures/Services/IconSkip", 16, 16, 16, 0.5, 0.5, drawIconSkip});
    r.sprite({"Textures/Services/IconClose", 16, 16, 16, 0.5, 0.5, drawIconClose});
}

} // namespace ag
