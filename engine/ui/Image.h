#pragma once
// A picture filling its object's UI rect: a sprite tinted by "color", or a plain rect of that
// colour when there is no sprite. While the Button on the same object is pressed it is drawn
// darker (color() still returns what was set).
//
// Data: "sprite" (sprite path, or null: a plain colour rect), "color" (default white).
#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/data/Sprite.h"

namespace eng {

class Image : public Graphic {
public:
    // Exactly the sprite last set (or loaded), so game code may decide things from it.
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }
    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }

    void describe(Fields& f) override;

private:
    const Sprite* sprite_ = nullptr;
    Color color_;
};

} // namespace eng
