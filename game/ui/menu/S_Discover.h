#pragma once
// The discovery screen a purchase opens: the new skin large under a particle celebration.
// Set-up creates the particle effect as an object of its own (not under the screen) and shows
// the picture of selectedSkinID (1..9; any other value keeps the editor's picture). The back
// button removes the effect and re-creates the shop, whose set-up shows the new price.
#include <array>

#include "engine/core/Component.h"
#include "engine/data/Sprite.h"

namespace eng {
class Image;
struct Template;
} // namespace eng

class S_Discover : public eng::Component {
public:
    static constexpr int kPictures = 9;  // skins 1..9; skin 0 is never discovered

    void describe(eng::Fields& f) override;
    void start() override;
    void BackClicked();

    eng::ObjectRef UI_ref;
    const eng::Template* UI_Shop_ref = nullptr;
    const eng::Template* Particles = nullptr;
    std::array<const eng::Sprite*, kPictures> Skin{};  // Skin1..Skin9 in data
    eng::Ref<eng::Image> SkinImg;

    const eng::ObjectRef& particles() const { return ParticleRef; }

private:
    eng::ObjectRef ParticleRef;
};
