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

} // namespace

void addEffects(Registry& r) { r.sprite({"Textures/FX/Dot", 4, 4, 16, 0.5, 0.5, drawDot}); }

} // namespace ag
