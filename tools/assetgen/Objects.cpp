// The level objects: coins, bumpers (armed and spent), barrels, vents with their fan and wind,
// one-way platforms and the downer's arrows, switch cubes (solid and passable), and the seesaw.
// Each has a silhouette of its own (LOOK.md): a round coin, a coiled spring that lies flat once
// spent, a banded drum, a grille blowing streaks, a thin plank with open slats beneath, and
// cubes told apart by fill as well as colour (solid: filled with a bold outline; passable: a
// hollow dashed outline). Plus the two sounds only objects make: the bumper's boing and the
// barrel's blast.
#include <cmath>
#include <numbers>

#include "Registry.h"
#include "Wav.h"

namespace ag {
namespace {

using namespace pal;

// A gold coin, face on, with a stamped bar and a glint; 16 px, drawn half a unit wide.
void drawCoin(Canvas& c) {
    c.disc(8, 8, 7, Gold);
    c.disc(8, 8, 5.5, Yellow);
    c.fillRect(7, 4, 2, 8, Gold);
    c.set(5, 5, White);
    c.outline(Ink);
}

// A bumper on its feet: a pad on a coiled spring. Spent, the spring lies flat under the pad.
void drawBumper(Canvas& c, bool spent) {
    const int padTop = spent ? 11 : 2;
    c.fillRect(1, 13, 14, 3, Slate);  // the foot
    for (int y = padTop + 3; y < 13; y += 2) c.fillRect(4, y, 8, 1, Mist);
    c.roundRect(1, padTop, 14, 3, 1, spent ? Steel : Cyan);
    if (!spent) c.fillRect(3, padTop, 10, 1, Ice);
    c.outline(Ink);
}

// A banded drum with a warning mark: dangerous to run into, a blast to touch.
void drawBarrel(Canvas& c) {
    c.roundRect(2, 1, 12, 15, 2, Red);
    c.fillRect(2, 4, 12, 2, Gold);
    c.fillRect(2, 11, 12, 2, Gold);
    c.stamp(6, 6, {".YY.", "YIIY", "YIIY", ".YY."}, {{'Y', Yellow}, {'I', Ink}});
    c.fillRect(4, 2, 1, 12, Orange);
    c.outline(Ink);
}

// The vent's grille, one unit wide and half high, standing on the floor.
void drawVent(Canvas& c) {
    c.fillRect(0, 1, 16, 7, Slate);
    for (int x = 1; x < 16; x += 3) c.fillRect(x, 2, 2, 5, Steel);
    c.fillRect(0, 1, 16, 1, Mist);
    c.outline(Ink);
}

// The fan inside the grille, turned by its rotor.
void drawFan(Canvas& c) {
    c.stamp(0, 0, {"....MM....", "....MM....", "....MM....", "....MM....", "MMMMIIMMMM", "MMMMIIMMMM", "....MM....",
                   "....MM....", "....MM....", "....MM...."},
            {{'M', Mist}, {'I', Ink}});
}

// The updraft above a vent: soft rising streaks, drawn tiled up the column of wind.
void drawWind(Canvas& c) {
    static constexpr int kStreaks[][3] = {{2, 1, 5}, {7, 6, 6}, {12, 2, 4}, {4, 10, 5}, {10, 11, 4}};
    for (const auto& s : kStreaks)
        for (int y = 0; y < s[2]; ++y) c.set(s[0], s[1] + y, White.withAlpha(uint8_t(60 + 25 * y)));
}

// A one-way plank: a thin top to land on and open slats below, so it reads as something to
// pass through from beneath. One unit wide, a quarter high, tiled along its run.
void drawPlatform(Canvas& c) {
    c.fillRect(0, 0, 16, 2, Earth);
    c.fillRect(0, 0, 16, 1, Gold);
    for (int x = 1; x < 16; x += 4) c.fillRect(x, 2, 2, 2, Soil);
}

// The downer's mark: a hollow arrow pointing down, faint enough not to read as a solid thing.
void drawDownArrow(Canvas& c) {
    c.stamp(4, 3, {"..WWWW..", "..W..W..", "..W..W..", "WWW..WWW", ".W....W.", "..W..W..", "...WW..."},
            {{'W', White.withAlpha(150)}});
}

// Switch cube, solid: a filled block with a bold double outline.
void drawCubeOn(Canvas& c) {
    c.fillRect(0, 0, 16, 16, Ink);
    c.fillRect(2, 2, 12, 12, Yellow);
    c.fillRect(4, 4, 8, 8, Gold);
    c.fillRect(5, 5, 6, 6, Yellow);
}

// Switch cube, passable: only a dashed outline, the inside left open.
void drawCubeOff(Canvas& c) {
    for (int i = 0; i < 16; ++i)
        if ((i / 2) % 2 == 0) {
            c.set(i, 0, Yellow);
            c.set(i, 15, Yellow);
            c.set(0, i, Yellow);
            c.set(15, i, Yellow);
        }
}

// The seesaw's plank, three units long, and the wedge it turns on.
void drawPlank(Canvas& c) {
    c.fillRect(0, 1, c.width(), 4, Earth);
    c.fillRect(0, 1, c.width(), 1, Lime);
    for (int x = 7; x < c.width(); x += 8) c.fillRect(x, 2, 1, 3, Soil);
    c.outline(Ink);
}

// The wedge stands on the ground with its tip, where the plank lies, at the top edge: the
// sprite's pivot. Half a unit tall and a unit wide at its foot.
void drawPivot(Canvas& c) {
    for (int y = 1; y < 8; ++y) c.fillRect(7 - y, y, 2 + 2 * y, 1, Steel);
    c.disc(8, 4, 1.5, Mist);
    c.outline(Ink);
}

// ---- Sounds ---------------------------------------------------------------------------

// A spring's boing: a tone sliding up an octave with a quick wobble, short and bright.
std::vector<float> bumper() {
    const int n = kSampleRate * 22 / 100;
    std::vector<float> s(static_cast<size_t>(n));
    double phase = 0;
    // t reaches exactly 1 on the last sample, so the clip ends at zero.
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        phase += (220.0 * std::pow(2.0, t) * (1.0 + 0.06 * std::sin(2 * std::numbers::pi * 18 * t))) / kSampleRate;
        const double tone = std::sin(2 * std::numbers::pi * phase) > 0 ? 1.0 : -1.0;
        s[size_t(i)] = float(0.35 * tone * std::min(1.0, t * 200) * (1 - t));
    }
    return s;
}

// A blast: a noise burst whose brightness falls away under a low thump, about half a second.
std::vector<float> explosion() {
    const int n = kSampleRate / 2;
    std::vector<float> s(static_cast<size_t>(n));
    uint32_t seed = 0xB0A3u;
    double lp = 0, phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        seed = seed * 1664525u + 1013904223u;
        const double white = double(seed >> 8) / double(1u << 24) * 2 - 1;
        lp += (0.5 - 0.45 * t) * (white - lp);
        phase += (90.0 - 50.0 * t) / kSampleRate;
        const double thump = std::sin(2 * std::numbers::pi * phase);
        s[size_t(i)] = float((0.45 * lp + 0.4 * thump) * std::min(1.0, t * 400) * std::pow(1 - t, 2.5));
    }
    return s;
}

} // namespace

void addObjects(Registry& r) {
    r.sprite({"Textures/Objects/Coin", 16, 16, 32, 0.5, 0.5, drawCoin});
    r.sprite({"Textures/Objects/Bumper", 16, 16, 16, 0.5, 0.0, [](Canvas& c) { drawBumper(c, false); }});
    r.sprite({"Textures/Objects/BumperSpent", 16, 16, 16, 0.5, 0.0, [](Canvas& c) { drawBumper(c, true); }});
    r.sprite({"Textures/Objects/Baril", 16, 16, 16, 0.5, 0.0, drawBarrel});
    r.sprite({"Textures/Objects/Vent", 16, 8, 16, 0.5, 0.0, drawVent});
    r.sprite({"Textures/Objects/VentFan", 10, 10, 32, 0.5, 0.5, drawFan});
    r.sprite({"Textures/Objects/Wind", 16, 16, 16, 0.5, 0.5, drawWind});
    r.sprite({"Textures/Objects/Platform", 16, 4, 16, 0.5, 0.5, drawPlatform});
    r.sprite({"Textures/Objects/DownArrow", 16, 16, 16, 0.5, 0.5, drawDownArrow});
    // Placed from the cell's bottom centre, where the cube's colliders stand.
    r.sprite({"Textures/Objects/CubeOn", 16, 16, 16, 0.5, 0.0, drawCubeOn});
    r.sprite({"Textures/Objects/CubeOff", 16, 16, 16, 0.5, 0.0, drawCubeOff});
    r.sprite({"Textures/Objects/Plank", 48, 6, 16, 0.5, 0.5, drawPlank});
    r.sprite({"Textures/Objects/Pivot", 16, 8, 16, 0.5, 1.0, drawPivot});
    r.sound({"Audio/Bumper", bumper});
    r.sound({"Audio/Explosion", explosion});
}

} // namespace ag
