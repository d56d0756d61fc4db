// Particles. White so that the emitter tints them; soft edges so a swarm of them looks like
// sparks rather than confetti squares.
#include "Registry.h"

namespace ag {
namespace {

void drawDot(Canvas& c) {
    c.fillRect(0, 1, 4, 2, pal::Pure.withAlpha(120));
    c.fillRect(1, 0, 2, 4, pal::Pure.withAlpha(120));
    c.fillRect(1, 1, 2, 2, pal::Pure);
}

// A plain white cell that a flash stretches over what it lights up.
void drawFlash(Canvas& c) { c.fill(pal::Pure); }

// A puff of dust: a soft round blot, thicker in the middle.
void drawPuff(Canvas& c) {
    c.disc(3.5, 3.5, 3.5, pal::Pure.withAlpha(110));
    c.disc(3.5, 3.5, 2.2, pal::Pure.withAlpha(200));
}

} // namespace

void addEffects(Registry& r) {
    r.sprite({"Textures/FX/Dot", 4, 4, 16, 0.5, 0.5, drawDot});
    r.sprite({"Textures/FX/Flash", 4, 4, 16, 0.5, 0.5, drawFlash});
    r.sprite({"Textures/FX/Puff", 8, 8, 16, 0.5, 0.5, drawPuff});
}

} // namespace ag
