// Coins: only the character's "Player_Pawn" collider takes one; a taken coin pays exactly one
// into Coins and totalCoins (stopping at the 32-bit limit), sounds once, leaves one sparkle
// where it stood and is gone; the sparkle removes itself.
#include <gtest/gtest.h>

#include <climits>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace {

using objtest::Field;

int coinSounds(const Field& f) {
    int n = 0;
    for (const auto& s : f.t.backend.playedSounds()) n += s.clip == "Audio/Coin";
    return n;
}

TEST(S_Coin, TheRunnerTakesACoinOnItsLineOnce) {
    struct Case {
        const char* name;
        int coins, total;           // before
        int coinsAfter, totalAfter;
    } cases[] = {
        {"from nothing", 0, 0, 1, 1},
        {"a balance carried in", 3, 250, 4, 251},
        {"a balance at the limit stays there", 7, INT_MAX, 8, INT_MAX},
        {"both at the limit", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        ASSERT_FIELD(f);
        eng::GameObject* coin = f.place("Coin", 4, 0);
        ASSERT_NE(coin, nullptr);
        f.frames(1);
        S_Instance::Coins = c.coins;
        S_Instance::totalCoins = c.total;
        f.pinTimeScale();
        int frames = 0;
        while (f.count("Coin") == 1 && frames++ < 30) f.frames(1);
        ASSERT_EQ(f.count("Coin"), 0) << "the runner passed the coin without taking it";
        f.frames(10);  // runs on past it: nothing more to take
        EXPECT_EQ(S_Instance::Coins, c.coinsAfter);
        EXPECT_EQ(S_Instance::totalCoins, c.totalAfter);
        EXPECT_EQ(coinSounds(f), 1);
        EXPECT_EQ(f.count("FX_Coin"), 1);
    }
}

TEST(S_Coin, TheSparkleStandsWhereTheCoinWasAndRemovesItself) {
    Field f;
    ASSERT_FIELD(f);
    f.place("Coin", 4, 0);
    f.frames(1);
    f.pinTimeScale();
    eng::GameObject* fx = nullptr;
    for (int i = 0; i < 30 && !fx; ++i) {
        f.frames(1);
        fx = f.t.engine.find("FX_Coin");
    }
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->position().x, 4);
    EXPECT_FLOAT_EQ(fx->position().y, 0);
    EXPECT_FLOAT_EQ(fx->rotation(), 0);
    f.frames(16);  // 0.5 s of game time and a frame for the destroy
    EXPECT_EQ(f.count("FX_Coin"), 0);
}

// Anything that is not the character's collider passes through: a probe of each tag is moved
// onto a coin standing in the air, away from the character.
TEST(S_Coin, AColliderWithoutPlayerPawnChangesNothing) {
    for (const char* tag : {"Ground", "Untagged", "Baril", "Player"}) {
        SCOPED_TRACE(tag);
        Field f;
        ASSERT_FIELD(f);
        f.place("Coin", 20, 5);
        eng::GameObject* probe = f.t.engine.createObject("Probe");
        probe->setTag(tag);
        probe->setPosition({20, 9, 0});
        probe->addComponent<eng::Rigidbody2D>();
        probe->addComponent<eng::BoxCollider2D>();
        f.frames(20);  // falls through the coin onto nothing below but the course
        EXPECT_EQ(f.count("Coin"), 1);
        EXPECT_EQ(S_Instance::Coins, 0);
        EXPECT_EQ(S_Instance::totalCoins, 0);
        EXPECT_EQ(coinSounds(f), 0);
        EXPECT_EQ(f.count("FX_Coin"), 0);
    }
}

// Also the character's own barrel detector, which is a trigger on the character's body
// without the tag.
TEST(S_Coin, TheBarrelDetectorReachingACoinDoesNotTakeIt) {
    Field f;
    ASSERT_FIELD(f);
    f.place("Coin", 1.4f, 0);  // inside the detector's reach, clear of the character
    f.frames(1);
    S_Instance::PlayerSpeed = 0;
    f.frames(5);
    EXPECT_EQ(f.count("Coin"), 1);
    EXPECT_EQ(S_Instance::Coins, 0);
}

} // namespace
