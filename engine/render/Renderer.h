#pragma once
// Builds the frame's draw list: the world as the main camera sees it (sprites, tiled
// sprites, particles), then the screen-space UI on top. Only called when the backend presents.
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

class Engine;
class WorldDrawable;

class Renderer {
public:
    explicit Renderer(Engine& engine);
    ~Renderer();
    void build(DrawList& list);

private:
    struct Entry {
        int order;     // sortingOrder
        int sequence;  // place in scene order, which breaks ties
        const WorldDrawable* drawable;
    };

    Engine& engine_;
    std::vector<Entry> entries_;  // kept between frames so that building allocates nothing
};

} // namespace eng
