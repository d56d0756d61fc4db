#pragma once
// Builds the frame's draw list: the world as the main camera sees it (sprites, tiled
// sprites, particles). The Engine appends the screen-space UI on top. Only called when the
// backend presents.
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

class World;
class WorldDrawable;

class Renderer {
public:
    explicit Renderer(World& world);
    ~Renderer();
    void build(DrawList& list);

private:
    struct Entry {
        int order;     // sortingOrder
        int sequence;  // place in scene order, which breaks ties
        const WorldDrawable* drawable;
    };

    World& world_;
    std::vector<Entry> entries_;  // kept between frames so that building allocates nothing
};

} // namespace eng
