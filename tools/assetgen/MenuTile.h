#pragma once
// The 24 px tile that the menus' pictured buttons share (skins, switches, gifts): a frame
// round a face, with room for a 16 px picture at (4, 4).
#include "Canvas.h"

namespace ag {

inline void drawMenuTile(Canvas& c, Rgba frame, Rgba face) {
    c.roundRect(1, 1, 22, 22, 3, frame);
    c.roundRect(3, 3, 18, 18, 2, face);
}

} // namespace ag
