// What the room chain adds to the level: the deadly zone along the bottom of every room, the
// five portals, and the wipe that closes and opens a scene. A portal says its target mode by
// its glyph as well as its colour (LOOK.md): normal a circle, gravity two opposite arrows,
// thrust an up arrow, flip a switch, snake a zigzag.
#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

// The floor of a pit: a row of low teeth over embers, darker than the spikes on the course so
// it reads as "down there", but as pointed.
void drawPitFloor(Canvas& c) {
    c.fillRect(0, 7, 16, 9, Red);
    c.fillRect(0, 7, 16, 1, Orange);
    for (int tooth = 0; tooth < 2; ++tooth) {
        const int x0 = tooth * 8;
        for (int y = 1; y < 7; ++y) {
            const int half = 1 + (y - 1) * 3 / 5;  // 1 at the tip, 4 at the base
            for (int x = 4 - half; x < 4 + half; ++x) c.set(x0 + x, y, x < 4 ? Orange : Red);
        }
        c.set(x0 + 3, 1, Yellow);
    }
    static constexpr int kEmbers[][2] = {{3, 10}, {10, 12}, {6, 14}, {13, 9}};
    for (const auto& e : kEmbers) c.set(e[0], e[1], Orange);
}

// A standing oval frame in the mode's colour with the glyph inside; 16 x 40 px, 1 x 2.5 units.
void portalFrame(Canvas& c, Rgba rim, Rgba glow) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = (x + 0.5 - 8) / 7.5, dy = (y + 0.5 - 20) / 19.5;
            const double d = dx * dx + dy * dy;
            if (d <= 1) c.set(x, y, d > 0.62 ? rim : glow);
        }
    c.outline(Ink);
}

void glyphCircle(Canvas& c) { c.ring(8, 20, 4, White); c.ring(8, 20, 3, White); }

void glyphGravity(Canvas& c) {
    c.stamp(5, 11, {"..W...", ".WWW..", "WWWWW.", "..W...", "..W...", "..W..."}, {{'W', White}});
    c.stamp(5, 23, {"..W...", "..W...", "..W...", "WWWWW.", ".WWW..", "..W..."}, {{'W', White}});
}

void glyphThrust(Canvas& c) {
    c.stamp(4, 13, {"...W....", "..WWW...", ".WWWWW..", "WWWWWWW.", "..WWW...", "..WWW...", "..WWW...",
                    "..WWW..."}, {{'W', White}});
    c.stamp(5, 22, {".Y.Y.", "YOYOY", ".YOY.", "..Y.."}, {{'Y', Yellow}, {'O', Orange}});
}

void glyphFlip(Canvas& c) {
    c.stamp(4, 14, {"WWWWWWWW", "W......W", "W.WWW..W", "W.WWW..W", "W.WWW..W", "W......W", "WWWWWWWW"},
            {{'W', White}});
    c.stamp(7, 23, {"WW", "WW", "WW", "WW"}, {{'W', White}});
}

void glyphSnake(Canvas& c) {
    c.stamp(4, 12, {"W.......", ".W......", "..W.....", "...W....", "....W...", ".....W..", "......W.",
                    ".....W..", "....W...", "...W....", "..W.....", ".W......", "W.......", ".W......",
                    "..W.....", "...W...."}, {{'W', White}});
}

// Full-screen cover for scene transitions; stretched by the UI, tinted and faded by the
// animator. A soft diagonal weave keeps a large flat panel from looking like a blank error.
void drawWipe(Canvas& c) {
    c.fill(Pure);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x + y) % 8 == 0) c.set(x, y, Mist);
}

void portal(Registry& r, const char* mode, Rgba rim, Rgba glow, void (*glyph)(Canvas&)) {
    r.sprite({std::string("Textures/Rooms/Portal_") + mode, 16, 40, 16, 0.5, 0.0, [=](Canvas& c) {
                  portalFrame(c, rim, glow);
                  glyph(c);
              }});
}

} // namespace

void addRooms(Registry& r) {
    r.sprite({"Textures/Rooms/PitFloor", 16, 16, 16, 0.5, 0.5, drawPitFloor});
    portal(r, "N", Cyan, Blue, glyphCircle);
    portal(r, "G", Leaf, Moss, glyphGravity);
    portal(r, "T", Orange, Gold, glyphThrust);
    portal(r, "F", Mist, Steel, glyphFlip);
    portal(r, "S", Lime, Leaf, glyphSnake);
    r.sprite({"Textures/Rooms/Wipe", 16, 16, 16, 0.5, 0.5, drawWipe});
}

} // namespace ag
