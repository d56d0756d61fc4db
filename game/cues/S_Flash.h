#pragma once
// A flash over what just changed: on an object with its own SpriteRenderer (a plain white
// cell, clear at rest) under one whose SpriteRenderer changes sprite, as a switch cube does on
// every toggle. When the parent's sprite changes the flash lights up to `Alpha` and fades
// out over `Seconds` game seconds, so every cube that switched is seen to switch.
#include "engine/core/Component.h"

namespace eng {
class SpriteRenderer;
struct Sprite;
} // namespace eng

class S_Flash : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void lateUpdate() override;

    float Alpha = 0.7f;
    float Seconds = 0.2f;

private:
    eng::Ref<eng::SpriteRenderer> own_, watched_;
    const eng::Sprite* last_ = nullptr;
    float left_ = 0;
};
