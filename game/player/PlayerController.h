#pragma once
// What the five mode controllers on the character share: their editor fields and the steps
// that are the same in every mode (the per-frame order, the first-frame set-up, hat choice,
// barrel blast, platform drop, movement, the speed ramp, the horizontal drift guard, air-time
// scoring, the contact death test, death and the revive-screen choice). Where the modes
// differ only in numbers or in which contacts they count, the difference is the mode's
// ModeRules in the table of modes (Modes.h), and its touch step follows the mode's touch rule
// there; each mode's controller writes only that step and the few hooks below. Level
// objects still address each controller by its own type.
//
// Only the controller whose isEnabled is set acts; the others ignore the frame, contacts and
// mega jumps, but their start-up set-up still runs (it sets PlayerSpeed and the time scale).
//
// A death takes the character out of play until the scene is loaded again (a revive) or left
// (the end of the run): from then on every controller on it ignores the frame, contacts and
// mega jumps, and a second Death does nothing. The run is frozen at time scale 0, yet the
// physics still reports contacts that begin then (a cube that closed on the character is a
// new solid contact), and without this each would open another revive screen.
//
// Per frame, in this order (update): the isEnabled guard; the first-frame set-up, once; the
// mode's touch step; movement; the speed ramp; the drift guard; air-time scoring; the mode's
// after-run step (the normal mode's glide).
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Resources.h"
#include "game/player/Modes.h"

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
    void start() override;
    void update() final;
    void onCollisionEnter(const eng::Contact& contact) final;
    void onCollisionExit(const eng::Contact& contact) final;

    // A bumper's launch: the mode's gravity, the vertical velocity zeroed, an upward impulse
    // (see ModeRules), in the air as well. Ignored while not enabled.
    void MegaJump(float multiplicator);
    // Stops the run and opens the revive screen for the current run state, once per life:
    // the character is out of play afterwards (see above).
    void Death();
    bool outOfPlay() const { return outOfPlay_; }

    // "Ground" while standing on a "Ground", "Baril" or "Platform" object, "None" after
    // leaving one (or after a gravity flip), no value before the first contact. Only the
    // modes that keep a ground state set it.
    const std::optional<std::string>& groundState() const { return collisionTag; }
    const ModeRules& rules() const { return rules_; }
    Mode mode() const { return mode_; }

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
    // The mode's rules, and the selected skin's sprites of that mode as the registry holds
    // them now, so the character wears the skin chosen when the scene was loaded.
    explicit PlayerController(Mode mode)
        : Air_Sprite(*modeInfo(mode).airSprite), Floor_Sprite(*modeInfo(mode).floorSprite),
          rules_(modeInfo(mode).rules), mode_(mode) {}

    // The mode's answer to the touch, every frame after the first-frame set-up.
    virtual void touchStep() = 0;
    // After air-time scoring; the frame ends with it.
    virtual void afterRun() {}
    // A contact that counts for the ground state began (after "Ground" is set).
    virtual void landed() {}
    // After a mega jump's impulse.
    virtual void launched() {}

    // Touching: a finger on the screen or the left mouse button held, tested anew each time.
    bool touching() const;
    // Touching while the run runs: every mode's touch rules apply only then.
    bool touchCounts() const;
    // The touch on a level object: a barrel blast when a barrel is within reach, else a
    // platform drop inside a downer zone. No value when neither applies; otherwise whether
    // the barrel or the platform was there to act on.
    std::optional<bool> objectTouch();
    void setSprite(const eng::Sprite* sprite);
    void setVerticalVelocity(float vy);

    eng::Ref<eng::Text> AirTimeText;
    const eng::Sprite* Air_Sprite;
    const eng::Sprite* Floor_Sprite;
    std::optional<std::string> collisionTag;

private:
    // UI_Pause_ref and AirTimeText from "UI_HUD", then the run entered: its speed and time scale.
    void speedLabelAndTimeScale();
    // Looks the body up again and stands the character upright on its floor sprite, glider
    // hidden, not moving vertically, with this gravity scale.
    void uprightPose(float gravityScale);
    void firstFrame();
    void hatChoice();
    bool barrelBlast();
    bool platformDrop();
    void movement();
    void driftGuard();
    void airTimeScoring();
    // A head-on hit (normal x below -0.6, except on a "Platform") or any "Deadly" contact.
    bool isFatal(const eng::Contact& contact) const;

    ModeRules rules_;
    Mode mode_;
    bool outOfPlay_ = false;
};
