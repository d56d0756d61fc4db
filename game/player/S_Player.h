#pragma once
// The normal-mode controller ("Scene_N"): the character runs right at PlayerSpeed, a touch
// jumps when it stands still on the ground (or blasts a barrel within reach, or drops through
// a platform in a downer zone), and holding the touch while sinking opens the glider.
#include <optional>
#include <string>

#include "game/player/PlayerController.h"

class S_Player : public PlayerController {
public:
    // Takes the selected skin's normal-mode sprites from the registry, so the character wears
    // the skin chosen when the scene was loaded.
    S_Player();

    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;
    void onCollisionEnter(const eng::Contact& contact) override;
    void onCollisionExit(const eng::Contact& contact) override;

    // A bumper's launch: an upward impulse of jumpSpeed x multiplicator, in the air as well.
    void MegaJump(float multiplicator);

    bool isJumping = false;
    bool vent = false;
    bool Falling = false;

    // "Ground" while standing on a "Ground", "Baril" or "Platform" object, "None" after
    // leaving one, no value before the first contact.
    const std::optional<std::string>& groundState() const { return collisionTag; }

private:
    void Jump();
    void BarrelBlast();
    void PlatformDrop();
    void tapHandling();
    void glide();

    std::optional<std::string> collisionTag;
};
