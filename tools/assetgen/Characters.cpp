// What the runner wears and carries; the runner itself, in every skin, is in Skins.cpp.
// Drawn by hand as character maps: at 16 px every pixel matters, and a map shows the
// picture in the source.
#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

// One key for every character map, so the hats and the wing share colours.
const std::initializer_list<std::pair<char, Rgba>> kKey = {
    {'K', Ink},  {'B', Blue},  {'C', Cyan},  {'I', Ice},   {'W', White},
    {'Y', Yellow}, {'G', Gold}, {'S', Slate}, {'N', Night},
};

// A hang-glider wing: a striped canopy over an A-frame whose bar the runner holds.
void drawGlider(Canvas& c) {
    for (int x = 1; x <= 30; ++x) {
        const double d = (x + 0.5 - 16.0) / 15.0;
        const int top = 1 + int(d * d * 4.0 + 0.5);
        const Rgba stripe = ((x - 1) / 5) % 2 ? White : Yellow;
        c.fillRect(x, top, 1, 2, stripe);
        c.set(x, top + 2, Gold);  // the shaded underside
    }
    // The A-frame: two tubes from the keel down to the bar the runner holds.
    c.line(15, 4, 11, 13, Steel);
    c.line(16, 4, 20, 13, Steel);
    c.fillRect(10, 14, 12, 1, Slate);
    c.outline(Ink);
}

// Pro mode: a dark bandana with a small skull.
void drawHatPro(Canvas& c) {
    c.stamp(0, 0, {
        "................",
        "......NNNN......",
        "....NNWWWNNN....",
        "...NNWKWKWNNN...",
        "..NNNNWWWNNNNN..",
        ".SNNNNWNWNNNNNN.",
        ".SSSSSSSSSSSSSS.",
        "................",
    }, kKey);
    c.outline(Ink);
}

// Rank: a gold crown with three points and a gem.
void drawHatCrown(Canvas& c) {
    c.stamp(0, 0, {
        "................",
        "...I....I....I..",
        "...YY..YYY..YY..",
        "...YYYYYYYYYYY..",
        "...YYYYCCYYYYY..",
        "...YYYYCCYYYYY..",
        "...GGGGGGGGGGG..",
        "................",
    }, kKey);
    c.outline(Ink);
}

} // namespace

void addCharacters(Registry& r) {
    // 16 px over one world unit; the character object is drawn at scale 20, hence 320.
    constexpr double kPpu = 320;
    r.sprite({"Textures/Player/Glider", 32, 16, kPpu, 0.5, 0.0, drawGlider});
    r.sprite({"Textures/Hats/Hat1", 16, 8, kPpu, 0.5, 0.0, drawHatPro});
    r.sprite({"Textures/Hats/Hat2", 16, 8, kPpu, 0.5, 0.0, drawHatCrown});
}

} // namespace ag
