#pragma once
// What the five mode controllers on the character share: their editor fields and the steps
// that are the same in every mode (hat choice, barrel blast, platform drop, movement, the
// speed ramp, the horizontal drift guard, air-time scoring, the death test, death and the
// revive-screen choice). Each mode's controller derives from it and writes only its own touch
// step, contact handling and mega jump. Level objects still address each controller by its
// own type.
//
// Only the controller whose isEnabled is set acts; the others ignore the frame, contacts and
// mega jumps, but their start-up set-up still runs (it sets PlayerSpeed and the time scale).
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Resources.h"

namespace eng {
class Rigidbody2D;
class SpriteRenderer;
class Text;
} // namespace eng

class PlayerController : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    // Every controller asks the engine for vsync and 30 frames per second at creation.
    void awake() override;

    // Stops the run and opens the revive screen for the current run state.
    void Death();

    // Editor fields.
    eng::Ref<eng::Rigidbody2D> rb;
    float jumpSpeed = 0;
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::ObjectRef Hat_ref;
    const eng::Sprite* Hat1_Sprite = nullptr;
    const eng::Sprite* Hat2_Sprite = nullptr;
    const eng::Template* UI_Revive_ref = nullptr;
    const eng::Template* UI_Revive_NoAd_ref = nullptr;
    const eng::Template* UI_Revive_promod_ref = nullptr;
    float FallingThreshold = 0;
    bool Platform_fall = false;
    eng::Ref<eng::SpriteRenderer> Glider_ref;
    bool IsNearBaril = false;
    eng::ObjectRef CollisionOther;
    bool isEnabled = false;
    bool doOnce = false;

protected:
    PlayerController(const eng::Sprite* air, const eng::Sprite* floor) : Air_Sprite(air), Floor_Sprite(floor) {}

    // Touching: a finger on the screen or the left mouse button held, tested anew each time.
    bool touching() const;
    // PlayerSpeed 10, UI_Pause_ref and AirTimeText from "UI_HUD", the run's time scale.
    void speedLabelAndTimeScale();
    // Looks the body up again and stands the character upright on its floor sprite, glider
    // hidden, not moving vertically, with this gravity scale.
    void uprightPose(float gravityScale);
    void hatChoice();
    bool canBlastBarrel() const;
    // Both return whether the component was there to act on.
    bool barrelBlast();
    bool platformDrop();
    void movement();
    void driftGuard();
    void airTimeScoring();
    // A head-on hit (normal x below -0.6, except on a "Platform") or any "Deadly" contact.
    bool isFatal(const eng::Contact& contact) const;
    void setSprite(const eng::Sprite* sprite);
    void setVerticalVelocity(float vy);

    eng::Ref<eng::Text> AirTimeText;
    const eng::Sprite* Air_Sprite;
    const eng::Sprite* Floor_Sprite;
};
