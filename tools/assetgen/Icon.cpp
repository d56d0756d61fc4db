// The desktop icon: the runner mid-leap over a row of teeth, on the menu's night panel. Drawn
// at 32 px like everything the player sees, then each pixel made 8 x 8, so the menu entry
// shows the same hard pixels as the game at 256 px.
#include "Registry.h"

namespace ag {
namespace {

using namespace pal;

constexpr int kPixels = 32;
constexpr int kScale = 8;

void drawSmall(Canvas& c) {
    c.roundRect(0, 0, kPixels, kPixels, 5, Night);
    c.fillRect(2, 6, 28, 1, Slate);  // a far hill line
    c.fillRect(0, 24, kPixels, 8, Earth);
    c.fillRect(0, 24, kPixels, 2, Leaf);
    c.fillRect(0, 26, kPixels, 1, Moss);
    // Teeth under the leap.
    for (int x = 13; x <= 21; x += 4) {
        c.line(x, 23, x + 1, 20, Mist);
        c.line(x + 2, 23, x + 1, 20, Mist);
        c.fillRect(x + 1, 21, 1, 3, White);
    }
    c.stamp(6, 7, {
        "....KKKKKKKK....",
        "...KCCCCCCCCK...",
        "...KCIICCCCCK...",
        "...KCICCWWKCK...",
        "...KCCCCWWKCK...",
        "...KCCCCCCCCK...",
        "...KBBBBBBBBK...",
        "....KKKKKKKK....",
        "......KY.KY.....",
        ".....KY...KY....",
    }, {{'K', Ink}, {'C', Cyan}, {'I', Ice}, {'W', White}, {'B', Blue}, {'Y', Yellow}});
    // The trail the leap leaves.
    c.fillRect(2, 11, 5, 1, Ice.withAlpha(160));
    c.fillRect(1, 13, 6, 1, Ice.withAlpha(110));
}

} // namespace

void addIcon(Registry& r) {
    r.sprite({"Icons/Tavrune", kPixels * kScale, kPixels * kScale, 100, 0.5, 0.5, [](Canvas& c) {
                  Canvas small(kPixels, kPixels);
                  drawSmall(small);
                  for (int y = 0; y < kPixels; ++y)
                      for (int x = 0; x < kPixels; ++x) c.fillRect(x * kScale, y * kScale, kScale, kScale, small.get(x, y));
              }});
}

} // namespace ag
