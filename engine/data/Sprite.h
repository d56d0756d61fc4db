#pragma once
// A sprite resource: a rectangle of a PNG image, with the size it takes in the world.
// Sprites belong to Resources and live for the whole process; components hold plain
// non-owning pointers to them (nullptr means "no sprite").
#include <string>

#include "engine/core/Math.h"

namespace eng {

struct Sprite {
    std::string path;  // resource path, e.g. "Textures/World/Ground" (no extension)
    std::string file;  // the PNG on disk
    int width = 0;     // pixels
    int height = 0;
    float pixelsPerUnit = 16;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left corner
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

} // namespace eng
