// The in-run screens: the pause menu's icons and the square buttons of the pause and revive
// screens. Icons are white shapes ringed with ink, like the others in Ui.cpp.
#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

// A square key for icon buttons, lit from above like the wide button.
void drawButtonSquare(Canvas& c) {
    c.roundRect(1, 1, 22, 22, 3, Moss);
    c.roundRect(1, 1, 22, 20, 3, Leaf);
    c.fillRect(4, 2, 16, 1, Lime);
    c.outline(Ink);
}

// A house: a pitched roof over a wall with a door.
void drawIconHome(Canvas& c) {
    c.stamp(1, 1, {
        ".......WW.....",
        "......WWWW....",
        ".....WWWWWW...",
        "....WWWWWWWW..",
        "...WWWWWWWWWW.",
        "..WWWWWWWWWWWW",
        "...WWWWWWWWWW.",
        "...WWWWWWWWWW.",
        "...WWWW..WWWW.",
        "...WWWW..WWWW.",
        "...WWWW..WWWW.",
        "...WWWW..WWWW.",
        "...WWWW..WWWW.",
    }, {{'W', White}});
    c.outline(Ink);
}

// A beetle seen from above: head, shell split down the middle, three legs a side.
void drawIconBug(Canvas& c) {
    c.stamp(1, 1, {
        "....W....W....",
        ".....W..W.....",
        "......WW......",
        ".....WWWW.....",
        "W...WWW.WW...W",
        ".W.WWWW.WWW.W.",
        "..WWWWW.WWWW..",
        "W.WWWWW.WWWW.W",
        ".WWWWWW.WWWWW.",
        "..WWWWW.WWWW..",
        ".W.WWWW.WWW.W.",
        "W...WWW.WW...W",
        ".....WWWW.....",
    }, {{'W', White}});
    c.outline(Ink);
}

// Coins, as a price tag: a coin with a plus, for the pay button.
void drawIconPay(Canvas& c) {
    c.disc(6, 9, 5, Gold);
    c.disc(5.5, 8.5, 4, Yellow);
    c.fillRect(5, 6, 2, 5, Gold);
    c.fillRect(11, 2, 4, 1, White);
    c.fillRect(12, 1, 2, 4, White);
    c.outline(Ink);
}

// A screen with a play mark: the video offer.
void drawIconVideo(Canvas& c) {
    c.roundRect(1, 3, 14, 10, 2, White);
    for (int y = 5; y <= 10; ++y) {
        const int len = y <= 7 ? (y - 4) : (11 - y);
        c.fillRect(6, y, len, 1, Ink);
    }
    c.outline(Ink);
}

// A cross: give up the run.
void drawIconSkip(Canvas& c) {
    c.cross(3, 3, 10, 2, White);
    c.outline(Ink);
}

// A finger pressing down, with two arcs where it touches: the touch of the first lesson.
void drawHintTap(Canvas& c) {
    c.stamp(4, 1, {
        "...WW...",
        "..WWWW..",
        "..WWWW..",
        "..WWWW..",
        "..WWWWWW",
        "..WWWWWW",
        "WWWWWWWW",
        "WWWWWWWW",
        "WWWWWWWW",
        ".WWWWWW.",
        "..WWWW..",
    }, {{'W', White}});
    c.fillRect(3, 13, 2, 1, Yellow);
    c.fillRect(11, 13, 2, 1, Yellow);
    c.fillRect(1, 14, 2, 1, Yellow);
    c.fillRect(13, 14, 2, 1, Yellow);
    c.outline(Ink);
}

// The space bar, the desktop's touch: a long key lit from above.
void drawHintSpace(Canvas& c) {
    c.roundRect(1, 2, 30, 10, 2, Mist);
    c.roundRect(1, 2, 30, 8, 2, White);
    c.fillRect(6, 6, 20, 1, Mist);
    c.outline(Ink);
}

} // namespace

void addRunUi(Registry& r) {
    r.sprite({"Textures/UI/HintTap", 16, 16, 16, 0.5, 0.5, drawHintTap});
    r.sprite({"Textures/UI/HintSpace", 32, 14, 16, 0.5, 0.5, drawHintSpace});
    r.sprite({"Textures/UI/ButtonSquare", 24, 24, 16, 0.5, 0.5, drawButtonSquare});
    r.sprite({"Textures/UI/IconHome", 16, 16, 16, 0.5, 0.5, drawIconHome});
    r.sprite({"Textures/UI/IconBug", 16, 16, 16, 0.5, 0.5, drawIconBug});
    r.sprite({"Textures/UI/IconPay", 16, 16, 16, 0.5, 0.5, drawIconPay});
    r.sprite({"Textures/UI/IconVideo", 16, 16, 16, 0.5, 0.5, drawIconVideo});
    r.sprite({"Textures/UI/IconSkip", 16, 16, 16, 0.5, 0.5, drawIconSkip});
}

} // namespace ag
