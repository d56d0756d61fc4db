// The five mode controllers side by side, where the modes differ only in data: the gravity
// at the first frame, the start-up set-up, what a touch does on the ground and in the air,
// the mega jump, which contact ends count, the death test and the revive screens.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "tests/game/player/ModeFixture.h"

namespace {

using modetest::ModeRun;
using modetest::airSprite;
using modetest::floorSprite;

constexpr float kJumpSpeed = 20;  // P_Player's jumpSpeed for every controller, mass 1

struct FirstFrameCase {
    Mode mode;
    float gravity;
};

const FirstFrameCase kFirstFrameCases[] = {
    {Mode::Normal, 9}, {Mode::Gravity, 15}, {Mode::Thrust, 9}, {Mode::Flip, 9}, {Mode::Snake, 9}};

TEST(Modes, EachSceneHandsTheCharacterToItsOwnControllerAndTheOthersDoNothing) {
    for (const FirstFrameCase& c : kFirstFrameCases) {
        SCOPED_TRACE(testing::Message() << "mode " << modeInfo(c.mode).letter);
        ModeRun r(c.mode);
        ASSERT_MODE_LOADED(r);
        r.frames(1);
        for (const ModeInfo& m : kModes) {
            SCOPED_TRACE(testing::Message() << "controller " << m.letter);
            PlayerController* controller = r.controllers[size_t(m.mode)];
            const bool inCharge = m.mode == c.mode;
            EXPECT_EQ(controller->mode(), m.mode);
            EXPECT_EQ(controller->isEnabled, inCharge);
            EXPECT_EQ(controller->doOnce, inCharge) << "only the one in charge ran its first frame";
        }
        EXPECT_EQ(r.gravity(), c.gravity);
        EXPECT_EQ(r.scaleY(), 20.0f);
        EXPECT_EQ(r.shown(), floorSprite(c.mode));
        EXPECT_NE(r.shown(), nullptr);
        EXPECT_EQ(r.player->findChild("Hat"), nullptr) << "the hat choice took the hat off: no pro mode, no rank";
        // It runs at PlayerSpeed 10 and scores 3 points a frame at 1/30 s.
        const float x0 = r.x();
        const int score0 = S_Instance::Score;
        r.frames(30);
        EXPECT_NEAR(r.x() - x0, 10.0f, 1e-3f);
        EXPECT_EQ(S_Instance::Score - score0, 90);
        EXPECT_FALSE(r.died());
    }
}

enum class HatShows { Nothing, Hat1, Hat2 };

struct HatCase {
    const char* name;
    bool promod;
    int bestScore, bestScorePro;
    HatShows shows;
};

// The rank of the kind of run being played (normal or pro) picks the hat; below it, only a
// pro run wears one.
const HatCase kHatCases[] = {
    {"normal, no score yet", false, 0, 0, HatShows::Nothing},
    {"normal, below rank", false, 99999, 0, HatShows::Nothing},
    {"normal, pro rank only", false, 0, 100000, HatShows::Nothing},
    {"normal, ranked", false, 100000, 0, HatShows::Hat2},
    {"pro, below rank", true, 0, 99999, HatShows::Hat1},
    {"pro, normal rank only", true, 100000, 0, HatShows::Hat1},
    {"pro, ranked", true, 0, 100000, HatShows::Hat2},
};

TEST(Modes, TheHatChoiceIsTheSameInEveryMode) {
    modetest::forEveryMode([](Mode mode) {
        for (const HatCase& c : kHatCases) {
            SCOPED_TRACE(c.name);
            ModeRun r(mode);
            ASSERT_MODE_LOADED(r);
            ASSERT_NE(r.player->findChild("Hat"), nullptr);
            S_Instance::promod = c.promod;
            S_Instance::bestScore = c.bestScore;
            S_Instance::bestScorePro = c.bestScorePro;
            r.frames(1);
            eng::GameObject* hat = r.player->findChild("Hat");
            if (c.shows == HatShows::Nothing) {
                EXPECT_EQ(hat, nullptr);
                EXPECT_EQ(r.t.engine.find("Hat"), nullptr);
                continue;
            }
            ASSERT_NE(hat, nullptr);
            const eng::Sprite* expected =
                r.t.engine.resources().sprite(c.shows == HatShows::Hat1 ? "Textures/Hats/Hat1" : "Textures/Hats/Hat2");
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(hat->getComponent<eng::SpriteRenderer>()->sprite(), expected);
        }
    });
}

TEST(Modes, TheCharacterWearsTheSelectedSkinsSpritesOfTheModeInForce) {
    std::set<const eng::Sprite*> worn;
    modetest::forEveryMode([&](Mode mode) {
        ModeRun basic(mode);
        ASSERT_MODE_LOADED(basic);
        basic.stand();
        const eng::Sprite* basicFloor = basic.shown();
        ModeRun r(mode, {}, true);
        ASSERT_MODE_LOADED(r);
        r.stand();
        EXPECT_EQ(r.shown(), floorSprite(mode));
        EXPECT_NE(r.shown(), basicFloor) << "skin 3, not the basic skin";
        worn.insert(r.shown());
        // The air sprite of the same skin and mode, by a mega jump.
        r.active->MegaJump(1);
        EXPECT_EQ(r.shown(), airSprite(mode));
        worn.insert(r.shown());
    });
    EXPECT_EQ(worn.size(), 10u) << "a sprite of its own for each mode, on the floor and in the air";
}

struct DisabledCase {
    float speed;      // PlayerSpeed carried in
    float stocked;    // the run's time scale carried in
    float timeScale;  // after the start-up set-up: raised to at least 1
};

const DisabledCase kDisabledCases[] = {{0, 0.0f, 1.0f}, {3, 0.5f, 1.0f}, {0, 1.0f, 1.0f}, {3, 1.7f, 1.7f}};

TEST(Modes, WithEveryControllerDisabledOnlyTheStartUpSetUpRuns) {
    modetest::forEveryMode([](Mode mode) {
        for (const DisabledCase& c : kDisabledCases) {
            SCOPED_TRACE(testing::Message() << "PlayerSpeed " << c.speed << ", StockedTimeScale " << c.stocked);
            ModeRun r(mode);
            ASSERT_MODE_LOADED(r);
            r.pinned = false;
            for (PlayerController* controller : r.controllers) controller->isEnabled = false;
            S_Instance::PlayerSpeed = c.speed;
            S_Instance::StockedTimeScale = c.stocked;
            eng::GameObject* glider = r.player->findChild("Glider");
            ASSERT_NE(glider, nullptr);
            const float x0 = r.x();
            r.finger(true);
            r.frames(10);
            EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
            EXPECT_EQ(S_Instance::StockedTimeScale, c.timeScale);
            EXPECT_EQ(r.t.engine.time().timeScale(), c.timeScale);
            EXPECT_EQ(r.x(), x0);
            EXPECT_EQ(S_Instance::Score, 0);
            EXPECT_EQ(r.vy(), 0.0f);
            // The normal and flip start-ups stand the character up at gravity 9, the flip one
            // last (it comes after the normal one on the character).
            EXPECT_EQ(r.gravity(), 9.0f);
            EXPECT_EQ(r.shown(), S_Instance::F_FloorSprite);
            EXPECT_EQ(glider->getComponent<eng::SpriteRenderer>()->color().a, 0.0f);
            EXPECT_FALSE(static_cast<S_Player*>(r.controllers[size_t(Mode::Normal)])->isJumping);
            for (PlayerController* controller : r.controllers) EXPECT_FALSE(controller->doOnce);
            // The hat choice is made in the first update, which a disabled controller never runs.
            EXPECT_NE(r.player->findChild("Hat"), nullptr);
        }
    });
}

// What one frame's touch does, and then one frame's release, standing or in the air.
enum class Shown { Floor, Air };

struct TouchCase {
    Mode mode;
    bool inTheAir;
    float gravityTouched, scaleTouched;
    Shown touched;
    float gravityReleased;
    Shown released;
};

// A gravity flip off the floor mirrors the character (scale -20), which keeps its fixtures, so
// the floor's contact just ends as it lifts off and the air sprite stays.
const TouchCase kTouchCases[] = {
    // normal: a jump on the ground; in the air, sinking, the glider opens (gravity 0.5)
    {Mode::Normal, false, 9, 20, Shown::Air, 9, Shown::Air},
    {Mode::Normal, true, 0.5f, 20, Shown::Floor, 9, Shown::Floor},
    // gravity: a flip on a surface (upside down, pulled up); nothing in the air
    {Mode::Gravity, false, -15, -20, Shown::Air, -15, Shown::Air},
    {Mode::Gravity, true, 15, 20, Shown::Floor, 15, Shown::Floor},
    // thrust: pulled up while held, down once released, wherever it is
    {Mode::Thrust, false, -9, 20, Shown::Air, 9, Shown::Air},
    {Mode::Thrust, true, -9, 20, Shown::Air, 9, Shown::Air},
    // flip: the touch does nothing to the character; the air sprite follows the fall alone
    {Mode::Flip, false, 9, 20, Shown::Floor, 9, Shown::Floor},
    {Mode::Flip, true, 9, 20, Shown::Air, 9, Shown::Air},
    // snake: a hover while held; the release turns it upward with the floor sprite
    {Mode::Snake, false, 9, 20, Shown::Air, -9, Shown::Floor},
    {Mode::Snake, true, 9, 20, Shown::Air, -9, Shown::Floor},
};

void expectShown(const ModeRun& r, Shown want) {
    EXPECT_EQ(r.shown(), want == Shown::Air ? airSprite(r.mode) : floorSprite(r.mode));
}

TEST(Modes, WhatATouchDoesOnTheGroundAndInTheAir) {
    for (const TouchCase& c : kTouchCases) {
        SCOPED_TRACE(testing::Message() << "mode " << modeInfo(c.mode).letter
                                        << (c.inTheAir ? " in the air" : " on the ground"));
        ModeRun r(c.mode);
        ASSERT_MODE_LOADED(r);
        if (c.inTheAir) {
            r.airborne();
            ASSERT_LT(r.vy(), 0.0f);
            ASSERT_GT(r.y(), 1.5f);
        } else {
            r.stand();
            ASSERT_EQ(r.vy(), 0.0f);
        }
        r.finger(true);
        r.frames(1);
        EXPECT_EQ(r.gravity(), c.gravityTouched);
        EXPECT_EQ(r.scaleY(), c.scaleTouched);
        expectShown(r, c.touched);
        r.finger(false);
        r.frames(1);
        EXPECT_EQ(r.gravity(), c.gravityReleased);
        expectShown(r, c.released);
        EXPECT_FALSE(r.died());
    }
}

TEST(Modes, TheSnakesHoverHoldsItsHeightWhileTheFingerIsDown) {
    ModeRun r(Mode::Snake);
    ASSERT_MODE_LOADED(r);
    r.airborne();
    r.finger(true);
    r.frames(1);
    // Each hover zeroes the velocity and one frame of gravity 9 pulls it down again: the
    // character sinks by the same small step every frame instead of falling faster.
    float height = r.y();
    float firstDrop = 0;
    for (int frame = 0; frame < 15; ++frame) {
        r.frames(1);
        const float drop = height - r.y();
        height = r.y();
        if (frame == 0) firstDrop = drop;
        EXPECT_NEAR(drop, firstDrop, 1e-4f) << "frame " << frame;
        EXPECT_LT(drop, 0.1f);
        EXPECT_EQ(r.shown(), S_Instance::S_AirSprite);
    }
    EXPECT_GT(r.y(), 1.0f);
    EXPECT_EQ(r.gravity(), 9.0f);
}

// With PlayerSpeed 0 (paused, dead, in a portal) a touch counts for nothing in any mode:
// the thrust falls, the snake's held finger counts as released once, nothing scores.
struct StoppedCase {
    Mode mode;
    float gravityAfter;
};

const StoppedCase kStoppedCases[] = {
    {Mode::Normal, 9}, {Mode::Gravity, -15}, {Mode::Thrust, 9}, {Mode::Flip, 9}, {Mode::Snake, -9}};

TEST(Modes, WhileStoppedATouchDoesNothingAndNothingScores) {
    for (const StoppedCase& c : kStoppedCases) {
        SCOPED_TRACE(testing::Message() << "mode " << modeInfo(c.mode).letter);
        ModeRun r(c.mode);
        ASSERT_MODE_LOADED(r);
        r.stand();
        r.finger(true);
        r.frames(1);  // running: the gravity mode flips and the snake hovers, arming its turn
        S_Instance::PlayerSpeed = 0;
        const int score = S_Instance::Score;
        const float x0 = r.x();
        r.frames(5);
        EXPECT_EQ(S_Instance::Score, score);
        EXPECT_EQ(r.x(), x0);
        EXPECT_EQ(r.gravity(), c.gravityAfter) << "one snake turn, and no more";
        if (c.mode == Mode::Gravity) {
            EXPECT_EQ(r.scaleY(), -20.0f) << "the flip came in the running frame, none after";
        }
    }
}

struct MegaJumpCase {
    Mode mode;
    float playerSpeed;
    float gravity;
    float vy;  // right after the call: jumpSpeed x 1.5 x the mode's speed factor
};

const MegaJumpCase kMegaJumpCases[] = {
    {Mode::Normal, 10, 9, kJumpSpeed * 1.5f},
    {Mode::Gravity, 10, 20, kJumpSpeed * 1.5f},
    {Mode::Gravity, 0, 20, kJumpSpeed * 1.5f * 0.75f},
    {Mode::Gravity, 20, 20, kJumpSpeed * 1.5f * 1.25f},
    {Mode::Thrust, 10, 9, kJumpSpeed * 1.5f},
    {Mode::Flip, 10, 9, kJumpSpeed * 1.5f},
    {Mode::Snake, 10, -9, kJumpSpeed * 1.5f},
};

TEST(Modes, TheMegaJumpsGravityAndImpulse) {
    for (const MegaJumpCase& c : kMegaJumpCases) {
        SCOPED_TRACE(testing::Message() << "mode " << modeInfo(c.mode).letter << " at PlayerSpeed " << c.playerSpeed);
        ModeRun r(c.mode);
        ASSERT_MODE_LOADED(r);
        r.airborne();
        S_Instance::PlayerSpeed = c.playerSpeed;
        const float scaleBefore = r.scaleY();
        r.active->MegaJump(1.5f);
        EXPECT_EQ(r.gravity(), c.gravity);
        EXPECT_FLOAT_EQ(r.vy(), c.vy);
        EXPECT_EQ(r.shown(), airSprite(c.mode));
        EXPECT_EQ(r.scaleY(), scaleBefore) << "a mega jump never turns the drawing";
        if (c.mode == Mode::Normal) {
            EXPECT_TRUE(static_cast<S_Player*>(r.active)->isJumping);
        }
    }
}

// Another mode in charge: the normal one, or for the normal controller the gravity one.
Mode anotherMode(Mode mode) { return mode == Mode::Normal ? Mode::Gravity : Mode::Normal; }

TEST(Modes, AMegaJumpOfADisabledControllerDoesNothing) {
    modetest::forEveryMode([](Mode mode) {
        ModeRun r(anotherMode(mode));
        ASSERT_MODE_LOADED(r);
        r.airborne();
        const eng::Vec2 v = r.rb->velocity();
        const float gravity = r.gravity();
        const eng::Sprite* shown = r.shown();
        auto* normal = static_cast<S_Player*>(r.controllers[size_t(Mode::Normal)]);
        const bool jumping = normal->isJumping;
        r.controllers[size_t(mode)]->MegaJump(1.5f);
        EXPECT_EQ(r.rb->velocity().x, v.x);
        EXPECT_EQ(r.rb->velocity().y, v.y);
        EXPECT_EQ(r.gravity(), gravity);
        EXPECT_EQ(r.shown(), shown);
        EXPECT_EQ(normal->isJumping, jumping);
    });
}

// Which contact ends count: the normal mode's always, the gravity mode's only while enabled
// (and it records the object), the other modes' never, since they keep no ground state.
struct ContactEndCase {
    Mode mode;
    bool enabled;
    const char* stateAfter;  // nullptr: no ground state at all
    bool recordsOther;
};

const ContactEndCase kContactEndCases[] = {
    {Mode::Normal, true, "None", false},  {Mode::Normal, false, "None", false}, {Mode::Gravity, true, "None", true},
    {Mode::Gravity, false, "Ground", false},
    {Mode::Thrust, true, nullptr, false}, {Mode::Flip, true, nullptr, false}, {Mode::Snake, true, nullptr, false},
};

TEST(Modes, WhichContactEndsCount) {
    for (const ContactEndCase& c : kContactEndCases) {
        SCOPED_TRACE(testing::Message() << "mode " << modeInfo(c.mode).letter
                                        << (c.enabled ? " enabled" : " disabled"));
        ModeRun r(c.mode);
        ASSERT_MODE_LOADED(r);
        r.stand();
        if (c.stateAfter) {
            ASSERT_EQ(r.active->groundState(), "Ground");
        } else {
            ASSERT_FALSE(r.active->groundState().has_value());
        }
        eng::GameObject* floor = r.active->CollisionOther.get();
        ASSERT_NE(floor, nullptr);
        eng::GameObject* other = r.t.engine.find("UI_HUD");
        r.active->isEnabled = c.enabled;
        r.active->onCollisionExit(modetest::contactWith(other, "Ground", {0, 1}));
        if (c.stateAfter) {
            EXPECT_EQ(r.active->groundState(), c.stateAfter);
        } else {
            EXPECT_FALSE(r.active->groundState().has_value());
        }
        EXPECT_EQ(r.active->CollisionOther.get(), c.recordsOther ? other : floor);
        // An untagged object's end leaves the ground state alone in every mode.
        r.active->isEnabled = true;
        r.active->onCollisionEnter(modetest::contactWith(floor, "Ground", {0, 1}));
        r.active->onCollisionExit(modetest::contactWith(other, "Untagged", {0, 1}));
        if (c.stateAfter) {
            EXPECT_EQ(r.active->groundState(), "Ground");
        }
    }
}

struct DeathCase {
    const char* tag;
    eng::Vec2 normal;
    bool fatal;
};

const DeathCase kDeathCases[] = {
    {"Deadly", {0, 1}, true},      {"Deadly", {0, -1}, true},     {"Ground", {-1, 0}, true},
    {"Baril", {-0.7f, 0.7f}, true}, {"Untagged", {-0.61f, 0}, true}, {"Ground", {-0.6f, 0.8f}, false},
    {"Ground", {0, 1}, false},     {"Ground", {1, 0}, false},     {"Platform", {-1, 0}, false},
};

TEST(Modes, TheContactDeathTestIsTheSameInEveryMode) {
    modetest::forEveryMode([](Mode mode) {
        for (const DeathCase& c : kDeathCases) {
            SCOPED_TRACE(testing::Message() << c.tag << " normal (" << c.normal.x << ", " << c.normal.y << ")");
            ModeRun r(mode);
            ASSERT_MODE_LOADED(r);
            r.stand();
            eng::GameObject* other = r.t.engine.find("RoomSpawner");
            r.active->onCollisionEnter(modetest::contactWith(other, c.tag, c.normal));
            EXPECT_EQ(r.died(), c.fatal);
            EXPECT_EQ(r.shown(), floorSprite(mode)) << "every contact begin shows the floor sprite";
            EXPECT_EQ(r.active->CollisionOther.get(), other);
            r.t.run(1);
            int screens = 0;
            r.t.engine.forEachRoot([&](eng::GameObject& o) {
                screens += o.name().rfind("UI_Revive", 0) == 0;
                return true;
            });
            EXPECT_EQ(screens, c.fatal ? 1 : 0);
        }
    });
}

TEST(Modes, ADisabledControllerIgnoresContacts) {
    modetest::forEveryMode([](Mode mode) {
        ModeRun r(anotherMode(mode));
        ASSERT_MODE_LOADED(r);
        r.stand();
        PlayerController* idle = r.controllers[size_t(mode)];
        const std::optional<std::string> state = idle->groundState();
        idle->onCollisionEnter(modetest::contactWith(r.t.engine.find("RoomSpawner"), "Deadly", {0, 1}));
        EXPECT_FALSE(r.died());
        EXPECT_EQ(idle->CollisionOther.get(), nullptr);
        EXPECT_EQ(idle->groundState(), state);
    });
}

struct ReviveCase {
    bool promod, adWatched;
    const char* screen;
};

const ReviveCase kReviveCases[] = {
    {false, false, "UI_Revive"}, {false, true, "UI_Revive_NoAd"}, {true, false, "UI_Revive_promod"},
    {true, true, "UI_Revive_promod"}};

TEST(Modes, DeathOpensTheReviveScreenOfTheRunState) {
    modetest::forEveryMode([](Mode mode) {
        for (const ReviveCase& c : kReviveCases) {
            SCOPED_TRACE(c.screen);
            ModeRun r(mode);
            ASSERT_MODE_LOADED(r);
            r.stand();
            S_Instance::promod = c.promod;
            S_Instance::adWatched = c.adWatched;
            const int score = S_Instance::Score, coins = S_Instance::Coins;
            r.active->Death();
            EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
            EXPECT_EQ(r.t.engine.time().timeScale(), 0.0f);
            EXPECT_EQ(S_Instance::Score, score);
            EXPECT_EQ(S_Instance::Coins, coins);
            std::vector<std::string> screens;
            r.t.engine.forEachRoot([&](eng::GameObject& o) {
                if (o.name().rfind("UI_Revive", 0) == 0) screens.push_back(o.name());
                return true;
            });
            EXPECT_EQ(screens, std::vector<std::string>{c.screen});
        }
    });
}

// Inside a downer zone a touch drops through the platform instead of acting on the
// character: no jump, no flip, no thrust (the gravity keeps its value); the snake still hovers.
struct DownerCase {
    Mode mode;
    float gravity;
    bool airSprite;
};

const DownerCase kDownerCases[] = {{Mode::Normal, 9, false}, {Mode::Gravity, 15, false}, {Mode::Thrust, 9, false},
                                   {Mode::Flip, 9, false},   {Mode::Snake, 9, true}};

TEST(Modes, InsideADownerZoneATouchDoesNotActOnTheCharacter) {
    for (const DownerCase& c : kDownerCases) {
        SCOPED_TRACE(testing::Message() << "mode " << modeInfo(c.mode).letter);
        ModeRun r(c.mode);
        ASSERT_MODE_LOADED(r);
        r.stand();
        r.active->Platform_fall = true;
        r.finger(true);
        r.frames(1);
        EXPECT_EQ(r.gravity(), c.gravity);
        EXPECT_EQ(r.scaleY(), 20.0f);
        EXPECT_EQ(r.shown(), c.airSprite ? airSprite(c.mode) : floorSprite(c.mode));
        EXPECT_LE(r.vy(), 0.0f) << "nothing lifted it";
        EXPECT_NEAR(r.y(), 0.5f, 0.05f);
    }
}

} // namespace
