// Menus and the HUD. Icons are white shapes ringed with ink, so one icon reads on a button,
// on a panel or straight over the level.
#include <algorithm>

#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

void drawPanel(Canvas& c) {
    c.roundRect(1, 1, 30, 30, 4, Mist);
    c.roundRect(2, 2, 28, 28, 3, Night);
    c.outline(Ink);
}

// Lit from above: a light lip on top and a darker base make it look pressable.
void drawButton(Canvas& c) {
    c.roundRect(1, 1, 30, 14, 3, Moss);
    c.roundRect(1, 1, 30, 12, 3, Leaf);
    c.fillRect(4, 2, 24, 1, Lime);
    c.outline(Ink);
}

void drawIconPause(Canvas& c) {
    c.fillRect(4, 3, 3, 10, White);
    c.fillRect(9, 3, 3, 10, White);
    c.outline(Ink);
}

void drawIconPlay(Canvas& c) {
    for (int y = 2; y <= 13; ++y) {
        const int len = 1 + (y <= 7 ? (y - 2) * 2 : (13 - y) * 2);
        c.fillRect(4, y, std::min(len, 10), 1, White);
    }
    c.outline(Ink);
}

// A gold coin, face on, with a stamped bar and a glint.
void drawIconCoin(Canvas& c) {
    c.disc(8, 8, 6.5, Gold);
    c.disc(7.5, 7.5, 5.5, Yellow);
    c.fillRect(7, 5, 2, 6, Gold);
    c.set(5, 4, White);
    c.set(4, 5, White);
    c.outline(Ink);
}

} // namespace

void addUi(Registry& r) {
    r.sprite({"Textures/UI/Panel", 32, 32, 16, 0.5, 0.5, drawPanel});
    r.sprite({"Textures/UI/Button", 32, 16, 16, 0.5, 0.5, drawButton});
    r.sprite({"Textures/UI/IconPause", 16, 16, 16, 0.5, 0.5, drawIconPause});
    r.sprite({"Textures/UI/IconCoin", 16, 16, 16, 0.5, 0.5, drawIconCoin});
    r.sprite({"Textures/UI/IconPlay", 16, 16, 16, 0.5, 0.5, drawIconPlay});
}

} // namespace ag
