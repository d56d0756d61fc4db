#pragma once
// The five movement modes in one table: for each, the letter its scenes and rooms are named
// by ("Scene_N", "RoomProof_N", "N_Flat", "Portal_N"), the scene it runs in, the names its
// controller and its portal register under, the skin catalogue's column of its sprites, the
// registry fields that hold them, how its controller differs from the others in data, and
// which level objects reach its controller. The controllers, the portals, the skin catalogue,
// the level objects and the look-ahead bot all read it, so a mode is described once.
//
// Below the table, each mode's touch rule: what a touch (or its release) does to the
// character in that mode's touch step. The rules are written once, over whatever holds the
// character (the controller on the real body, the bot's runner model on its estimate), so
// the game and the bot's prediction of it cannot come apart.
#include <array>
#include <optional>
#include <string>

#include "engine/data/Sprite.h"
#include "game/player/Tuning.h"
#include "game/state/S_Instance.h"

enum class Mode { Normal, Gravity, Thrust, Flip, Snake };

inline constexpr int kModeCount = 5;

// How one mode's controller differs from the others in data only.
struct ModeRules {
    // The start-up set-up also stands the character up at the run's gravity (body, sprite,
    // scale, glider, velocity), as the normal and flip modes do; the others only set the
    // speed, the HUD label and the time scale there.
    bool startupPose = false;
    float firstFrameGravity = tuning::kRunGravity;
    enum class Log { None, RankAtFirstFrame, ContactNormalX } log = Log::None;
    // A contact that begins on "Ground", "Baril" or "Platform" sets the ground state "Ground".
    bool keepsGroundState = false;
    // What the end of such a contact does: nothing; the ground state "None" whether enabled or
    // not (normal); or, only while enabled, the ground state "None" and CollisionOther := the
    // other object (gravity).
    enum class ContactEnd { Ignored, GroundStateAlways, GroundStateAndOtherWhileEnabled } contactEnd =
        ContactEnd::Ignored;
    // A mega jump sets this gravity scale and adds an upward impulse of
    // jumpSpeed x multiplicator x (megaJumpBase + megaJumpPerSpeed x PlayerSpeed).
    float megaJumpGravity = tuning::kRunGravity;
    float megaJumpBase = 1;
    float megaJumpPerSpeed = 0;
};

// Which kinds of level object address a mode's controller (Addressed.h walks these).
struct ModeReach {
    // Downers and the barrel detector write its Platform_fall, IsNearBaril and CollisionOther.
    bool zoneFlags = false;
    // A bumper calls its MegaJump.
    bool launch = false;
    // A switch cube calls its Death when the cube turns solid around the character (it kills
    // whichever mode is in charge).
    bool cubeDeath = false;
};

struct ModeInfo {
    Mode mode;
    char letter;
    const char* scene;
    const char* controller;  // the controller's type name in the data files
    const char* portal;      // the type name of the portal into this mode
    int skinColumn;          // the catalogue column of its floor sprite; the air sprite is next
    const eng::Sprite** floorSprite;
    const eng::Sprite** airSprite;
    ModeRules rules;
    ModeReach reach;
    // The touch acts on a new press only (the switch cubes count presses), so holding adds
    // nothing; in the other modes it acts on the touch's level in every frame.
    bool touchOnPress = false;
    // Holding steers the character up or down (thrust, the snake's hover), so a plan must mind
    // a touch held now.
    bool steersByHolding = false;
};

// In mode order, the order the controllers sit on the character.
inline constexpr std::array<ModeInfo, kModeCount> kModes{{
    {.mode = Mode::Normal,
     .letter = 'N',
     .scene = "Scene_N",
     .controller = "S_Player",
     .portal = "S_Portal_N",
     .skinColumn = 0,
     .floorSprite = &S_Instance::N_FloorSprite,
     .airSprite = &S_Instance::N_AirSprite,
     .rules = {.startupPose = true,
               .firstFrameGravity = tuning::kRunGravity,
               .log = ModeRules::Log::RankAtFirstFrame,
               .keepsGroundState = true,
               .contactEnd = ModeRules::ContactEnd::GroundStateAlways,
               .megaJumpGravity = tuning::kRunGravity},
     .reach = {.zoneFlags = true, .launch = true}},
    // Its gravity is stronger than the normal mode's, so a flip crosses the room quickly; a
    // mega jump pulls down harder still, and its impulse grows with the running speed.
    {.mode = Mode::Gravity,
     .letter = 'G',
     .scene = "Scene_G",
     .controller = "S_Player_Gravity",
     .portal = "S_Portal_G",
     .skinColumn = 2,
     .floorSprite = &S_Instance::G_FloorSprite,
     .airSprite = &S_Instance::G_AirSprite,
     .rules = {.startupPose = false,
               .firstFrameGravity = tuning::kFlipGravity,
               .log = ModeRules::Log::ContactNormalX,
               .keepsGroundState = true,
               .contactEnd = ModeRules::ContactEnd::GroundStateAndOtherWhileEnabled,
               .megaJumpGravity = tuning::kFlipMegaJumpGravity,
               .megaJumpBase = tuning::kFlipMegaJumpBase,
               .megaJumpPerSpeed = tuning::kFlipMegaJumpPerSpeed},
     .reach = {.zoneFlags = true, .launch = true}},
    {.mode = Mode::Thrust,
     .letter = 'T',
     .scene = "Scene_T",
     .controller = "S_Player_Thrust",
     .portal = "S_Portal_T",
     .skinColumn = 4,
     .floorSprite = &S_Instance::T_FloorSprite,
     .airSprite = &S_Instance::T_AirSprite,
     .rules = {.startupPose = false,
               .firstFrameGravity = tuning::kRunGravity,
               .megaJumpGravity = tuning::kThrustFallGravity},
     .reach = {.zoneFlags = true, .launch = true},
     .steersByHolding = true},
    {.mode = Mode::Flip,
     .letter = 'F',
     .scene = "Scene_F",
     .controller = "S_Player_Flip",
     .portal = "S_Portal_F",
     .skinColumn = 6,
     .floorSprite = &S_Instance::F_FloorSprite,
     .airSprite = &S_Instance::F_AirSprite,
     .rules = {.startupPose = true, .firstFrameGravity = tuning::kRunGravity, .megaJumpGravity = tuning::kRunGravity},
     .reach = {.launch = true, .cubeDeath = true},
     .touchOnPress = true},
    // A mega jump leaves gravity pulling up; no level object calls it in this mode.
    {.mode = Mode::Snake,
     .letter = 'S',
     .scene = "Scene_S",
     .controller = "S_Player_Snake",
     .portal = "S_Portal_S",
     .skinColumn = 8,
     .floorSprite = &S_Instance::S_FloorSprite,
     .airSprite = &S_Instance::S_AirSprite,
     .rules = {.startupPose = false,
               .firstFrameGravity = tuning::kRunGravity,
               .megaJumpGravity = -tuning::kSnakeGravity},
     .reach = {},
     .steersByHolding = true},
}};

constexpr const ModeInfo& modeInfo(Mode mode) { return kModes[static_cast<size_t>(mode)]; }

// The mode of a letter of "NGTFS"; no value for any other character.
constexpr std::optional<Mode> modeOfLetter(char letter) {
    for (const ModeInfo& m : kModes)
        if (m.letter == letter) return m.mode;
    return std::nullopt;
}

// The mode's own name for a thing named by prefix and letter: "RoomProof_" -> "RoomProof_G".
inline std::string lettered(const std::string& prefix, Mode mode) { return prefix + modeInfo(mode).letter; }

// The touch rules. `R` holds the character and answers in that mode's terms:
//   counts()       a touch while the run runs (every rule applies only then)
//   touching()     the touch itself, run or not (the normal mode's glide reads it)
//   objectTouch()  the touch on a level object: a barrel blast or a platform drop; no value
//                  when neither applies, else whether the object was there to act on
//   vy(), threshold(), gravity(), setGravity(g), grounded(), platformZone()
// and the mode's own moves named in each rule.
namespace touchrule {

// A gravity flip turns the pull the other way; a pull of 0 or more goes to the ceiling.
constexpr float flipped(float gravity) { return gravity < 0 ? tuning::kFlipGravity : -tuning::kFlipGravity; }
// A snake turn likewise; any scale that is not negative turns upward.
constexpr float turned(float gravity) { return gravity < 0 ? tuning::kSnakeGravity : -tuning::kSnakeGravity; }
// The normal mode's gravity with the glider open or folded, in a vent's updraft or not.
constexpr float glideGravity(bool vent) { return vent ? tuning::kVentGravity : tuning::kGlideGravity; }
constexpr float runGravity(bool vent) { return vent ? tuning::kVentGravity : tuning::kRunGravity; }

// A barrel blast or platform drop that found its object leaves the ground like a jump.
template <class R>
std::optional<bool> objectTouchLeavingGround(R& r) {
    std::optional<bool> acted = r.objectTouch();
    if (acted.value_or(false)) r.setJumping(true);
    return acted;
}

// Normal: a touch jumps when the character stands still (its vertical velocity exactly the
// falling threshold) and is not already jumping. Moves: jumping(), setJumping(b), jump().
template <class R>
void normal(R& r) {
    if (!r.counts() || r.jumping()) return;
    if (!objectTouchLeavingGround(r) && r.vy() == r.threshold()) r.jump();
}

// Normal, after the run's step: holding while sinking jumps off the ground (a slope, a
// platform giving way) or opens the glider once in the air; anything else folds it. Moves:
// gliding(), inVent(), openGlider(g) (stops the fall, then glides at g), foldGlider(g).
template <class R>
void normalGlide(R& r) {
    if (r.vy() < r.threshold() && r.touching()) {
        if (r.grounded()) {
            if (!objectTouchLeavingGround(r) && !r.jumping()) r.jump();
        } else if (!r.gliding()) {
            r.openGlider(glideGravity(r.inVent()));
        }
    } else {
        r.foldGlider(runGravity(r.inVent()));
    }
}

// Gravity: a touch on a surface flips the pull, once per landing; a touch on a level object
// does not. Move: flip(g) (ends the ground state, pulls at g).
template <class R>
void gravity(R& r) {
    if (!r.counts()) return;
    if (!r.objectTouch() && r.grounded()) r.flip(flipped(r.gravity()));
}

// Thrust: held, the pull is reversed, except inside a downer zone, where it keeps the previous
// frame's value; released, it falls. Move: thrust(g).
template <class R>
void thrust(R& r) {
    if (!r.counts()) {
        r.setGravity(tuning::kThrustFallGravity);
        return;
    }
    if (!r.platformZone()) r.thrust(tuning::kThrustGravity);
    r.objectTouch();
}

// Flip: the touch switches the course's cubes (they watch it themselves); on the character it
// acts only on a level object.
template <class R>
void flip(R& r) {
    if (r.counts()) r.objectTouch();
}

// Snake: held, it hovers (its velocity zeroed every frame); the first frame not held after a
// held one turns it. Moves: hover(), held() (the latest touch step hovered), turn(g).
template <class R>
void snake(R& r) {
    if (r.counts()) {
        r.hover();
        r.objectTouch();
    } else if (r.held()) {
        r.turn(turned(r.gravity()));
    }
}

} // namespace touchrule
