#pragma once
// A switch cube. Every new press on the screen (a touch or the left button going down; holding
// counts once) toggles it between solid (its solid box collider enabled, ONSprite) and
// passable (disabled, OFFSprite). All cubes toggle on the same press, each from its own state.
// A cube that turns solid while the character's "Player_Pawn" collider is inside its trigger
// zone calls the flip controller's Death, which kills in every mode, unless the run is already
// frozen by a death (another cube of the same gate closing in the same frame).
//
// The cube's object carries two box colliders: the solid one that is switched, and a trigger
// of the same size that follows the character in both states. It starts solid exactly when
// its editor sprite is ONSprite.
#include "engine/core/Component.h"
#include "engine/data/Resources.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
} // namespace eng

class S_YellowCube : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    // The switch; runs in the frame the press is sampled, before the physics.
    void update() override;
    void onTriggerEnter(const eng::Contact& contact) override;
    void onTriggerExit(const eng::Contact& contact) override;

    bool solid() const;
    // Its set-up has run: it has taken its collider and switches from now on.
    bool ready() const { return colliderBox != nullptr; }

    const eng::Sprite* ONSprite = nullptr;
    const eng::Sprite* OFFSprite = nullptr;

private:
    bool alreadyClicked = false;
    eng::BoxCollider2D* colliderBox = nullptr;
    eng::SpriteRenderer* sr = nullptr;
    eng::ObjectRef Player_ref;
    bool insideCol = false;
};
