/*
 * Runs the frame, contact and death steps that the mode controllers share, with the differences in
 * data read from rules_. update() does the touch, the move, the speed-up, the drift correction and
 * the scoring in that order, and contacts keep the ground state and CollisionOther that later
 * touches act on. isEnabled selects whether a controller acts, and outOfPlay_, set by Death() on
 * every controller of the object, stops them all.
 */
#include "game/player/PlayerController.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/cues/S_Cues.h"
#include "game/objects/S_BarilExplosion.h"
#include "game/objects/S_VerticalPlatform.h"
#include "game/player/Tuning.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"
#include "game/state/Saturating.h"

void PlayerController::describe(eng::Fields& f) {
    f("rb", rb);
    f("jumpSpeed", jumpSpeed);
    f("spriteRenderer", spriteRenderer);
    f("Hat_ref", Hat_ref);
    f("Hat1_Sprite", Hat1_Sprite);
    f("Hat2_Sprite", Hat2_Sprite);
    f("UI_Revive_ref", UI_Revive_ref);
    f("UI_Revive_NoAd_ref", UI_Revive_NoAd_ref);
    f("UI_Revive_promod_ref", UI_Revive_promod_ref);
    f("FallingThreshold", FallingThreshold);
    f("Platform_fall", Platform_fall);
    f("Glider_ref", Glider_ref);
    f("IsNearBaril", IsNearBaril);
    f("isEnabled", isEnabled);
}

void PlayerController::awake() {
    engine().setVSyncCount(1);
    engine().setTargetFrameRate(30);
}

// isEnabled is not tested, so the set-up also runs for a controller that is not in charge.
void PlayerController::start() {
    if (rules_.startupPose) uprightPose(tuning::kRunGravity);
    speedLabelAndTimeScale();
}

void PlayerController::update() {
    if (!isEnabled || outOfPlay_) return;
    // This is the first enabled frame, not the object's first, so a controller enabled later gets
    // its pose and gravity when it takes over.
    if (!doOnce) firstFrame();
    touchStep();
    movement();
    // Comes after movement(), so this frame's move uses the speed from before the increase.
    S_Instance::IncreaseSpeed(time());
    driftGuard();
    airTimeScoring();
    afterRun();
}

void PlayerController::firstFrame() {
    uprightPose(rules_.firstFrameGravity);
    doOnce = true;
    if (rules_.log == ModeRules::Log::RankAtFirstFrame) log().info(S_Instance::GetUserRankProMode(false) ? "True" : "False");
    hatChoice();
}

namespace {
bool standsOn(const std::string& tag) { return tag == "Ground" || tag == "Baril" || tag == "Platform"; }

// The number alone, as short as it reads: "0", "-1", "0.7071".
std::string plainNumber(float v) {
    // %g gives at most six significant digits, so the longest result, such as "-1.17549e-38", fits
    // easily.
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}
} // namespace

void PlayerController::onCollisionEnter(const eng::Contact& contact) {
    if (!isEnabled || outOfPlay_) return;
    if (rules_.log == ModeRules::Log::ContactNormalX)
        log().info(plainNumber(contact.pointCount > 0 ? contact.points[0].normal.x : 0.0f));
    CollisionOther = contact.other;
    if (rules_.keepsGroundState && standsOn(contact.otherTag)) {
        // The three surface tags are stored as one value, so a barrel or platform counts as
        // ground.
        collisionTag = "Ground";
        landed();
    }
    setSprite(Floor_Sprite);
    if (isFatal(contact)) Death();
}

void PlayerController::onCollisionExit(const eng::Contact& contact) {
    using End = ModeRules::ContactEnd;
    if (rules_.contactEnd == End::Ignored || outOfPlay_) return;
    if (rules_.contactEnd == End::GroundStateAndOtherWhileEnabled) {
        if (!isEnabled) return;
        // The object just left becomes the one a later touch acts on.
        CollisionOther = contact.other;
    }
    if (standsOn(contact.otherTag)) collisionTag = "None";
}

void PlayerController::MegaJump(float multiplicator) {
    if (!isEnabled || outOfPlay_) return;
    setSprite(Air_Sprite);
    rb->setGravityScale(rules_.megaJumpGravity);
    // The fall or rise so far is dropped, so the launch does not depend on the speed at which the
    // character arrived.
    setVerticalVelocity(0);
    // With the default base 1 and per-speed 0 the factor is 1, so a multiplicator of 1.5 gives an
    // upward impulse of 1.5 x jumpSpeed.
    const float factor = rules_.megaJumpBase + rules_.megaJumpPerSpeed * S_Instance::PlayerSpeed;
    rb->addImpulse({rb->velocity().x, jumpSpeed * multiplicator * factor});
    launched();
}

bool PlayerController::touching() const { return input().touching(); }

bool PlayerController::touchCounts() const { return touching() && S_Instance::PlayerSpeed != 0; }

// The result has three states. False means a level object was addressed but nothing was there to
// act on, and it still counts as a value: the gravity rule tests only for presence, so a false
// result blocks the flip just as true does. Platform_fall rules out the blast, so inside a downer
// zone the platform wins over a near barrel.
std::optional<bool> PlayerController::objectTouch() {
    if (IsNearBaril && CollisionOther && !Platform_fall) return barrelBlast();
    if (Platform_fall) return platformDrop();
    return std::nullopt;
}

// The label is found by position, the fifth child of the HUD's first child, so reordering the HUD
// breaks the lookup. Any missing step leaves AirTimeText null, which airTimeScoring() allows for.
void PlayerController::speedLabelAndTimeScale() {
    eng::GameObject* hud = engine().find("UI_HUD");
    S_Instance::UI_Pause_ref = hud;
    eng::GameObject* panel = hud ? hud->child(0) : nullptr;
    eng::GameObject* label = panel ? panel->child(4) : nullptr;
    AirTimeText = label ? label->getComponent<eng::Text>() : nullptr;
    Run::Enter(time());
}

void PlayerController::uprightPose(float gravityScale) {
    // The body is required: the gravity and velocity calls below use rb without a null test.
    rb = gameObject().getComponent<eng::Rigidbody2D>();
    eng::Vec3 s = gameObject().localScale();
    gameObject().setLocalScale({s.x, 20, 0});
    if (Glider_ref) Glider_ref->setColor({1, 1, 1, 0});
    setSprite(Floor_Sprite);
    rb->setGravityScale(gravityScale);
    setVerticalVelocity(0);
}

// A ranked player gets Hat2_Sprite in either play mode; an unranked one gets Hat1_Sprite in promod
// and otherwise loses the hat object altogether.
void PlayerController::hatChoice() {
    bool ranked = S_Instance::promod ? S_Instance::GetUserRankProMode(false) : S_Instance::GetUserRankNormalMode(false);
    eng::GameObject* hat = Hat_ref.get();
    if (!hat) return;
    auto* sprite = hat->getComponent<eng::SpriteRenderer>();
    if (ranked) {
        if (sprite) sprite->setSprite(Hat2_Sprite);
    } else if (S_Instance::promod) {
        if (sprite) sprite->setSprite(Hat1_Sprite);
    } else {
        engine().destroy(Hat_ref);
    }
}

bool PlayerController::barrelBlast() {
    eng::GameObject* other = CollisionOther.get();
    auto* barrel = other ? other->getComponent<S_BarilExplosion>() : nullptr;
    // The touched object may have replaced the barrel in CollisionOther; then nothing blows up.
    if (!barrel) return false;
    barrel->Explode();
    return true;
}

bool PlayerController::platformDrop() {
    eng::GameObject* other = CollisionOther.get();
    // The contact is with a child object; the platform script sits on its parent.
    eng::GameObject* parent = other ? other->parent() : nullptr;
    auto* platform = parent ? parent->getComponent<S_VerticalPlatform>() : nullptr;
    if (!platform) return false;
    platform->CancelCollision();
    return true;
}

void PlayerController::movement() {
    // The forward move is spread over the frame's physics steps, so at any speed the character
    // meets a wall instead of passing through it.
    eng::Vec3 p = gameObject().position();
    if (p.z != 0) gameObject().setPosition({p.x, p.y, 0});
    float dx = S_Instance::PlayerSpeed * time().deltaTime();
    if (rb)
        rb->travel({dx, 0});
    else
        gameObject().setPosition({p.x + dx, p.y, 0});
}

// Forward travel comes from movement(), not from velocity, so outside promod any horizontal
// velocity is removed. In promod only a backward one is, which leaves the forward velocity that
// airTimeScoring() compares with 15.
void PlayerController::driftGuard() {
    eng::Vec2 v = rb->velocity();
    if ((v.x != 0 && !S_Instance::promod) || (v.x < 0 && S_Instance::promod)) rb->setVelocity({0, v.y});
}

// Because each frame is rounded on its own, the total depends on the frame rate: at 30 frames a
// second a frame is worth 3.33 points, rounded to 3, so a second gives 90 rather than 100. At the
// double rate 6.67 becomes 7, giving 210.
void PlayerController::airTimeScoring() {
    if (S_Instance::PlayerSpeed == 0) return;
    float factor;
    if (S_Instance::promod && rb->velocity().x >= 15) {
        if (AirTimeText) AirTimeText->setText("Air Time Points x2");
        factor = 200;
    } else {
        if (AirTimeText) AirTimeText->setText(" ");
        factor = 100;
    }
    // Rounded per frame, halves to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    float points = time().deltaTime() * factor;
    S_Instance::Score = sat::add(S_Instance::Score, static_cast<int>(std::nearbyint(points)));
}

// Only the first contact point's normal is judged, and a contact without points counts as 0.
// "Platform" is exempt from the head-on test, while "Deadly" kills from any side.
bool PlayerController::isFatal(const eng::Contact& contact) const {
    float nx = contact.pointCount > 0 ? contact.points[0].normal.x : 0.0f;
    return (nx < tuning::kHeadOnNormalX && contact.otherTag != "Platform") || contact.otherTag == "Deadly";
}

void PlayerController::setSprite(const eng::Sprite* sprite) {
    if (spriteRenderer) spriteRenderer->setSprite(sprite);
}

void PlayerController::setVerticalVelocity(float vy) { rb->setVelocity({rb->velocity().x, vy}); }

// There is no isEnabled test, so a switch cube can call this on a controller that is not in
// charge. Marking all the controllers first means a second fatal contact, whichever controller
// receives it, cannot open another revive screen.
void PlayerController::Death() {
    if (outOfPlay_) return;
    for (const auto& c : gameObject().components())
        if (auto* controller = dynamic_cast<PlayerController*>(c.get())) controller->outOfPlay_ = true;
    S_Cues::Play(gameObject(), Cue::Death);
    Run::Die(time());
    // promod is tested first, so its screen is used whether or not an ad was watched.
    const eng::Template* screen = S_Instance::promod     ? UI_Revive_promod_ref
                                  : S_Instance::adWatched ? UI_Revive_NoAd_ref
                                                          : UI_Revive_ref;
    if (screen)
        engine().instantiate(*screen, {0, 0, 0}, 0);
    else
        log().error("P_Player: no revive screen is set for this death");
}
