#pragma once
// Draws a sprite in the world. The sprite's pivot sits at the object's world position; the
// image is its world size (Sprite::worldSize) times the object's lossy scale, turned by the
// object's world rotation. A negative x or y scale mirrors it, so a character at scale
// (20, -20) is drawn upside down. In tiled mode the area `size` (local units, placed by the
// sprite's pivot) is filled with whole copies of the sprite: round(size / tile) per axis,
// at least one, each stretched a little so that they fill it exactly. A missing sprite or
// a colour with alpha 0 draws nothing. Changes show from the next draw.
#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/render/WorldDrawable.h"

namespace eng {

struct Sprite;

class SpriteRenderer : public Graphic, public WorldDrawable {
public:
    enum class DrawMode { Simple, Tiled };

    void describe(Fields& f) override;

    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }
    Color color() const override { return color_; }
    void setColor(Color color) override { color_ = color; }
    int sortingOrder() const override { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode mode) { drawMode_ = mode; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }

    // How many copies are drawn across and up: {1, 1} in simple mode.
    struct TileCount {
        int x = 1, y = 1;
    };
    TileCount tileCount() const;

    void draw(const CameraView& view, DrawList& list) const override;

private:
    const Sprite* sprite_ = nullptr;
    Color color_;
    int sortingOrder_ = 0;
    DrawMode drawMode_ = DrawMode::Simple;
    Vec2 size_{1, 1};
};

} // namespace eng
