// The normal-mode runner on the fixed practice course Course_N: standing still and jumping, hopping
// while held, the glide, scoring, the drift guard, deaths and their revive screens, the mega
// jump out of a glide and the rank log line. What every mode shares (the hat, a disabled
// controller, the mega jump's impulse) is in the five-mode tables.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/player/S_Player.h"
#include "game/state/S_Instance.h"
#include "tests/game/player/ModeFixture.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr float kJumpSpeed = 20;  // P_Player's jumpSpeed, with a mass of 1

// Sees every contact the character begins, as the controller does.
struct ContactLog : eng::Component {
    struct Seen {
        std::string other, tag;
        eng::Vec2 normal;
    };
    std::vector<Seen> begun;
    void onCollisionEnter(const eng::Contact& c) override {
        eng::GameObject* o = c.other.get();
        begun.push_back({o ? o->name() : "", c.otherTag, c.pointCount ? c.points[0].normal : eng::Vec2{}});
    }
};

// Course_N opened as a run opens it, the normal controller in charge; the character's parts
// at hand. Nothing has run yet: the first frame runs the controller's start and its first
// update.
struct Course : modetest::Character {
    explicit Course(double dt = 1.0 / 30.0) : Character("Course_N", Mode::Normal, dt) {
        if (!player) return;
        controller = static_cast<S_Player*>(active);
        contacts = t.engine.addComponent<ContactLog>(*player);
        glider = player->findChild("Glider")->getComponent<eng::SpriteRenderer>();
    }

    // Lifted off the ground before its first frame, so it has never touched anything.
    void startInTheAir() {
        moveTo(0, 4);
        frames(1);
    }
    eng::Text* airTimeLabel() const {
        eng::GameObject* hud = t.engine.find("UI_HUD");
        eng::GameObject* label = hud && hud->child(0) ? hud->child(0)->child(4) : nullptr;
        return label ? label->getComponent<eng::Text>() : nullptr;
    }
    // The vertical velocity after a frame whose update jumped: the jump speed, less what
    // gravity (scale 9) took during that frame's physics, which runs after the update.
    float riseAfterJump(float speed = kJumpSpeed) {
        return speed - 9 * 9.81f * t.engine.time().deltaTime();
    }
    bool justJumped() { return std::fabs(vy() - riseAfterJump()) < 1e-3f; }

    S_Player* controller = nullptr;
    ContactLog* contacts = nullptr;
    eng::SpriteRenderer* glider = nullptr;
};

#define ASSERT_LOADED(run)                        \
    ASSERT_EQ((run).loaded, "");                  \
    ASSERT_NE((run).player, nullptr);             \
    ASSERT_NE((run).controller, nullptr);         \
    ASSERT_NE((run).glider, nullptr)

// The flat stretch: Ground_Start and Ground_Run meet at x = 12 and the pit begins at 29.
constexpr int kFlatFrames = 84;

TEST(S_Player, StandingOnTheFlatReadsExactlyTheFallingThresholdEveryFrame) {
    Course r;
    ASSERT_LOADED(r);
    ASSERT_EQ(r.controller->FallingThreshold, 0.0f);
    bool crossedSeam = false;
    for (int frame = 0; frame < kFlatFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " at x " << r.x());
        r.frames(1);
        ASSERT_EQ(r.vy(), r.controller->FallingThreshold);
        ASSERT_EQ(S_Instance::PlayerSpeed, 10.0f);
        ASSERT_EQ(r.t.engine.find("UI_Revive"), nullptr);
        crossedSeam = crossedSeam || r.x() > 12.5f;
    }
    EXPECT_TRUE(crossedSeam);
    EXPECT_LT(r.x(), 28.5f);
    EXPECT_EQ(r.controller->groundState(), "Ground");
    for (const ContactLog::Seen& s : r.contacts->begun) {
        SCOPED_TRACE(s.other);
        EXPECT_EQ(s.tag, "Ground");
        EXPECT_GT(s.normal.y, 0.7f);
    }
}

TEST(S_Player, ATapInAnyFrameOfTheFlatRunJumps) {
    for (int k = 0; k < kFlatFrames; ++k) {
        SCOPED_TRACE(testing::Message() << "tap after " << k << " frames");
        Course r;
        ASSERT_LOADED(r);
        r.frames(k);
        ASSERT_FALSE(r.controller->isJumping);
        r.finger(true);
        r.frames(1);
        EXPECT_NEAR(r.vy(), r.riseAfterJump(), 1e-3f) << "the touch acts in the frame it is sampled in";
        EXPECT_TRUE(r.controller->isJumping);
        EXPECT_EQ(r.controller->spriteRenderer->sprite(), S_Instance::N_AirSprite);
    }
}

TEST(S_Player, HoldingTheFingerHopsAgainAsSoonAsItLands) {
    Course r;
    ASSERT_LOADED(r);
    r.finger(true);
    int jumps = 0;
    bool landed = false;
    for (int frame = 0; frame < kFlatFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const size_t contactsBefore = r.contacts->begun.size();
        r.frames(1);
        // A landing is reported by the physics after the frame's update; the next frame's
        // update answers it with a jump.
        if (landed) {
            EXPECT_TRUE(r.justJumped());
        }
        landed = r.contacts->begun.size() > contactsBefore && frame > 0;
        if (r.justJumped()) ++jumps;
        if (!landed) {
            EXPECT_TRUE(r.controller->isJumping);
        }
    }
    EXPECT_GE(jumps, 3);
    EXPECT_FALSE(r.died());
}

struct ThresholdCase {
    const char* name;
    float threshold;
    float velocity;
    bool jumps;
};

const ThresholdCase kThresholdCases[] = {
    {"exactly the threshold", 0.0f, 0.0f, true},
    {"a hair above", 0.0f, std::nextafter(0.0f, 1.0f), false},
    {"a hair below", 0.0f, std::nextafter(0.0f, -1.0f), false},
    {"a little above", 0.0f, 1e-4f, false},
    {"a little below", 0.0f, -1e-4f, false},
    {"another threshold, exactly", -2.0f, -2.0f, true},
    {"another threshold, a hair above", -2.0f, std::nextafter(-2.0f, 0.0f), false},
    {"another threshold, a hair below", -2.0f, std::nextafter(-2.0f, -3.0f), false},
};

// On the ground the engine settles a resting velocity to exactly 0, so the velocity is set in
// the air instead: the character is lifted off the ground before its first frame (it has never
// touched anything and is not jumping), and gravity is switched off until the tapped frame's
// update, so the velocity the tap handling reads is exactly as set.
TEST(S_Player, TapHandlingJumpsOnlyAtExactlyTheFallingThreshold) {
    for (const ThresholdCase& c : kThresholdCases) {
        SCOPED_TRACE(c.name);
        Course r;
        ASSERT_LOADED(r);
        r.startInTheAir();
        ASSERT_FALSE(r.controller->isJumping);
        ASSERT_FALSE(r.controller->groundState().has_value());

        r.controller->FallingThreshold = c.threshold;
        r.rb->setGravityScale(0);
        r.rb->setVelocity({0, c.velocity});
        r.finger(true);
        r.frames(1);

        EXPECT_EQ(r.controller->isJumping, c.jumps);
        if (c.jumps)
            EXPECT_TRUE(r.justJumped()) << r.vy();
        else
            EXPECT_LE(r.vy(), std::fabs(c.velocity));
    }
}

TEST(S_Player, WhileStoppedTouchesScoreAndTheLabelAreLeftAlone) {
    Course r;
    ASSERT_LOADED(r);
    r.frames(2);
    eng::Text* label = r.airTimeLabel();
    ASSERT_NE(label, nullptr);
    S_Instance::PlayerSpeed = 0;
    S_Instance::Score = 42;
    label->setText("untouched");
    const float x = r.x();
    const float scale = r.t.engine.time().timeScale();

    r.finger(true);
    r.frames(10);

    EXPECT_EQ(r.vy(), 0.0f);
    EXPECT_FALSE(r.controller->isJumping);
    EXPECT_EQ(S_Instance::Score, 42);
    EXPECT_EQ(label->text(), "untouched");
    EXPECT_EQ(r.x(), x);
    EXPECT_EQ(r.t.engine.time().timeScale(), scale);
}

struct ScoreCase {
    const char* name;
    double dt;
    bool promod;
    float vx;
    int perFrame;
    const char* label;
};

// Points are frame time x 100 (x 200 in pro mode at 15 or more to the right), rounded per
// frame with halves going to the even neighbour.
const ScoreCase kScoreCases[] = {
    {"normal, 1/30 s", 1.0 / 30.0, false, 0, 3, " "},
    {"normal, moving right does not double", 1.0 / 30.0, false, 20, 3, " "},
    {"pro, fast", 1.0 / 30.0, true, 20, 7, "Air Time Points x2"},
    {"pro, exactly 15", 1.0 / 30.0, true, 15, 7, "Air Time Points x2"},
    {"pro, just under 15", 1.0 / 30.0, true, 14.9f, 3, " "},
    {"2.5 rounds down to 2", 0.025, false, 0, 2, " "},
    {"3.5 rounds up to 4", 0.035, false, 0, 4, " "},
};

TEST(S_Player, AirTimeScoringPerFrame) {
    for (const ScoreCase& c : kScoreCases) {
        SCOPED_TRACE(c.name);
        Course r(c.dt);
        ASSERT_LOADED(r);
        S_Instance::promod = c.promod;
        eng::Text* label = nullptr;
        for (int frame = 0; frame < 10; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            r.pinTimeScale();
            r.rb->setVelocity({c.vx, r.vy()});
            const int before = S_Instance::Score;
            r.frames(1);
            EXPECT_EQ(S_Instance::Score - before, c.perFrame);
            if (!label) label = r.airTimeLabel();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), c.label);
        }
    }
}

TEST(S_Player, TheSpeedRampLengthensFramesAndSoTheirPoints) {
    Course r(0.025);
    ASSERT_LOADED(r);
    r.frames(1);
    // The first frame lasts exactly 0.025 s; the ramp then raises the scale above 1, so the
    // second lasts a little longer and its 2.5... points round up.
    EXPECT_EQ(S_Instance::Score, 2);
    r.frames(1);
    EXPECT_EQ(S_Instance::Score, 5);

    Course thirty;
    ASSERT_LOADED(thirty);
    thirty.frames(60);
    EXPECT_EQ(S_Instance::Score, 180);
}

struct DriftCase {
    bool promod;
    float vx;
    float kept;
};

const DriftCase kDriftCases[] = {
    {false, 5, 0},
    {false, -5, 0},
    {true, 5, 5},
    {true, -5, 0},
};

TEST(S_Player, DriftGuardCancelsSidewaysVelocityByMode) {
    for (const DriftCase& c : kDriftCases) {
        SCOPED_TRACE(testing::Message() << (c.promod ? "pro" : "normal") << " mode, vx " << c.vx);
        Course r;
        ASSERT_LOADED(r);
        S_Instance::promod = c.promod;
        r.frames(1);
        for (int frame = 0; frame < 5; ++frame) {
            r.rb->setVelocity({c.vx, r.vy()});
            r.frames(1);
            EXPECT_EQ(r.vx(), c.kept);
        }
    }
}

enum class Cause { Spikes, Wall };

struct DeathCase {
    const char* name;
    Cause cause;
    bool promod;
    bool adWatched;
    const char* screen;
};

const DeathCase kDeathCases[] = {
    {"spikes from above", Cause::Spikes, false, false, "UI_Revive"},
    {"the wall head-on", Cause::Wall, false, false, "UI_Revive"},
    {"spikes, ad already watched", Cause::Spikes, false, true, "UI_Revive_NoAd"},
    {"spikes, pro mode", Cause::Spikes, true, false, "UI_Revive_promod"},
    {"the wall, pro mode, ad watched", Cause::Wall, true, true, "UI_Revive_promod"},
};

TEST(S_Player, DeathStopsTheRunAndOpensTheRightReviveScreen) {
    const char* screens[] = {"UI_Revive", "UI_Revive_NoAd", "UI_Revive_promod"};
    for (double dt : {1.0 / 30.0, 0.1}) {
        for (const DeathCase& c : kDeathCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", frame " << dt);
            Course r(dt);
            ASSERT_LOADED(r);
            S_Instance::promod = c.promod;
            S_Instance::adWatched = c.adWatched;
            if (c.cause == Cause::Spikes)
                r.moveTo(42.2f, 1.6f);  // just above the spikes, which span x 42..44, top at 1
            else
                r.moveTo(84.0f, 0.505f);  // standing on Ground_End, 1.65 short of the wall at 86
            int frame = 0;
            while (!r.died() && frame < 30) {
                r.frames(1);
                ++frame;
            }
            ASSERT_TRUE(r.died()) << "still running after " << frame << " frames";

            ASSERT_FALSE(r.contacts->begun.empty());
            const ContactLog::Seen& fatal = r.contacts->begun.back();
            if (c.cause == Cause::Spikes) {
                EXPECT_EQ(fatal.other, "Spikes");
                EXPECT_EQ(fatal.tag, "Deadly");
                EXPECT_GT(fatal.normal.y, 0.7f);
            } else {
                EXPECT_EQ(fatal.other, "Wall");
                EXPECT_LT(fatal.normal.x, -0.6f);
                EXPECT_LT(r.x(), 86.0f) << "inside or through the wall";
            }
            int fatalContacts = 0;
            for (const ContactLog::Seen& s : r.contacts->begun) fatalContacts += s.other == fatal.other;
            EXPECT_EQ(fatalContacts, 1);
            EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
            EXPECT_EQ(r.t.engine.time().timeScale(), 0.0f);

            // The world stays frozen: no more contacts, no second screen, no movement.
            const eng::Vec3 at = r.player->position();
            const size_t contacts = r.contacts->begun.size();
            r.frames(10);
            EXPECT_EQ(r.player->position().x, at.x);
            EXPECT_EQ(r.player->position().y, at.y);
            EXPECT_EQ(r.contacts->begun.size(), contacts);
            for (const char* screen : screens) {
                SCOPED_TRACE(screen);
                EXPECT_EQ(r.count(screen), std::string(screen) == c.screen ? 1 : 0);
            }
        }
    }
}

// A block 2 wide and 3 high standing on the ground from x 3 to 5, far too high to run over:
// running into its side kills, unless it is a "Platform".
TEST(S_Player, AHeadOnHitKillsUnlessTheBlockIsAPlatform) {
    struct Case {
        const char* tag;
        bool fatal;
    } cases[] = {{"Platform", false}, {"Baril", true}, {"Ground", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Course r;
        ASSERT_LOADED(r);
        eng::GameObject* block = r.t.engine.createObject("Block");
        block->setTag(c.tag);
        block->setLocalScale({2, 3, 1});
        block->setPosition({4, 1.5f, 0});
        r.t.engine.addComponent<eng::BoxCollider2D>(*block);

        r.frames(30);

        int sideHits = 0;
        for (const ContactLog::Seen& s : r.contacts->begun) sideHits += s.other == "Block" && s.normal.x < -0.6f;
        EXPECT_EQ(sideHits, 1);
        EXPECT_EQ(r.died(), c.fatal);
        EXPECT_EQ(r.t.engine.time().timeScale() == 0.0f, c.fatal);
        EXPECT_EQ(r.count("UI_Revive"), c.fatal ? 1 : 0);
        EXPECT_LT(r.x(), 2.7f) << "into or through the block";
    }
}

// Holds the finger from the start and runs until the character glides.
void holdUntilGliding(Course& r) {
    r.finger(true);
    for (int frame = 0; frame < 30 && !r.controller->Falling; ++frame) {
        r.frames(1);
        // Rising: no glider yet.
        if (!r.controller->Falling) {
            EXPECT_EQ(r.glider->color().a, 0.0f);
            EXPECT_EQ(r.rb->gravityScale(), 9.0f);
        }
    }
}

TEST(S_Player, HoldingWhileSinkingGlidesAndLettingGoEndsIt) {
    Course r;
    ASSERT_LOADED(r);
    holdUntilGliding(r);
    ASSERT_TRUE(r.controller->Falling);
    EXPECT_EQ(r.controller->groundState(), "None");
    EXPECT_EQ(r.glider->color().a, 1.0f);
    EXPECT_EQ(r.rb->gravityScale(), 0.5f);
    // Gliding begins from a standstill, then sinks at gravity scale 0.5 through the frame's
    // physics.
    EXPECT_NEAR(r.vy(), -0.5f * 9.81f * r.t.engine.time().deltaTime(), 1e-4f);

    r.frames(3);
    EXPECT_TRUE(r.controller->Falling);
    EXPECT_EQ(r.glider->color().a, 1.0f);
    EXPECT_EQ(r.rb->gravityScale(), 0.5f);

    r.finger(false);
    r.frames(1);
    EXPECT_FALSE(r.controller->Falling);
    EXPECT_EQ(r.glider->color().a, 0.0f);
    EXPECT_EQ(r.rb->gravityScale(), 9.0f);
}

TEST(S_Player, MegaJumpLaunchesOutOfAGlide) {
    Course r;
    ASSERT_LOADED(r);
    holdUntilGliding(r);
    ASSERT_TRUE(r.controller->Falling);
    r.controller->isJumping = false;

    r.controller->MegaJump(1.5f);

    EXPECT_EQ(r.vy(), kJumpSpeed * 1.5f);
    EXPECT_TRUE(r.controller->isJumping);
    EXPECT_EQ(r.rb->gravityScale(), 9.0f);
    // Rising again, the glider folds away in the next frame even with the finger held.
    r.frames(1);
    EXPECT_FALSE(r.controller->Falling);
    EXPECT_EQ(r.glider->color().a, 0.0f);
    EXPECT_GT(r.vy(), 0.0f);
}

struct RankLogCase {
    int bestScorePro;
    const char* line;
    const char* notLine;
};

const RankLogCase kRankLogCases[] = {{0, "False", "True"}, {100000, "True", "False"}};

TEST(S_Player, TheRankLineIsLoggedOncePerScene) {
    for (const RankLogCase& c : kRankLogCases) {
        SCOPED_TRACE(c.line);
        Course r;
        ASSERT_LOADED(r);
        S_Instance::bestScorePro = c.bestScorePro;
        r.frames(20);
        EXPECT_EQ(r.t.engine.log().count(c.line), 1);
        EXPECT_EQ(r.t.engine.log().count(c.notLine), 0);

        ASSERT_EQ(r.t.engine.loadSceneNow("Course_N"), "");
        r.frames(20);
        EXPECT_EQ(r.t.engine.log().count(c.line), 2);
    }
}

} // namespace

// Branches of the glide step and the contact handlers that a plain run never reaches.
TEST(S_Player, SinkingOnTheGroundWithTheFingerDownJumps) {
    Course r;
    ASSERT_LOADED(r);
    r.frames(2);
    ASSERT_EQ(r.controller->groundState(), "Ground");
    ASSERT_FALSE(r.controller->isJumping);
    // Standing, but moving down (a platform giving way): the glide step jumps instead.
    r.rb->setVelocity({0, -1});
    r.finger(true);
    r.frames(1);
    EXPECT_TRUE(r.justJumped()) << r.vy();
    EXPECT_TRUE(r.controller->isJumping);
    EXPECT_FALSE(r.controller->Falling);
}

TEST(S_Player, AVentLiftsWithGravityMinusThreeBothAtGlideStartAndWhileRising) {
    struct Case {
        const char* name;
        float vy;
        bool finger;
        bool falling;
    } cases[] = {
        {"glide start, sinking with the finger down", -1, true, true},
        {"rising, finger down", 5, true, false},
        {"rising, finger up", 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course r;
        ASSERT_LOADED(r);
        r.startInTheAir();
        ASSERT_FALSE(r.controller->groundState().has_value());
        r.controller->vent = true;
        r.rb->setVelocity({0, c.vy});
        r.finger(c.finger);
        r.frames(1);
        EXPECT_EQ(r.rb->gravityScale(), -3.0f);
        EXPECT_EQ(r.controller->Falling, c.falling);
    }
}

TEST(S_Player, AContactEndActsEvenWhileTheControllerIsDisabled) {
    Course r;
    ASSERT_LOADED(r);
    r.frames(2);
    ASSERT_EQ(r.controller->groundState(), "Ground");
    r.controller->isEnabled = false;
    r.moveTo(0, 6);
    r.frames(1);
    EXPECT_EQ(r.controller->groundState(), "None");
}
