// The static registry: its initial values, the speed ramp and the rank checks.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/state/S_Instance.h"

namespace {

TEST(S_Instance, ResetPutsBackTheInitialValues) {
    // Dirty every group of fields first, so Reset is seen to write them rather than the
    // static initialisation having left them so.
    S_Instance::PlayerSpeed = 0;
    S_Instance::StockedTimeScale = 3;
    S_Instance::Coins = S_Instance::Score = 7;
    S_Instance::adWatched = S_Instance::promod = true;
    S_Instance::coinPrice = 400;
    S_Instance::soundsOff = S_Instance::musicOff = true;
    S_Instance::totalCoins = S_Instance::bestScore = S_Instance::bestScorePro = 9;
    S_Instance::unlockedSkin1 = S_Instance::unlockedSkin9 = true;
    S_Instance::selectedSkinID = 4;
    S_Instance::gift1 = S_Instance::gift9 = true;
    S_Instance::numParties = S_Instance::averageScore = S_Instance::numTaps = 5;

    S_Instance::Reset();

    EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
    EXPECT_EQ(S_Instance::StockedTimeScale, 1.0f);
    EXPECT_FALSE(S_Instance::PreviousRoom);
    EXPECT_FALSE(S_Instance::UI_Pause_ref);
    EXPECT_EQ(S_Instance::Coins, 0);
    EXPECT_EQ(S_Instance::Score, 0);
    EXPECT_FALSE(S_Instance::adWatched);
    EXPECT_FALSE(S_Instance::promod);
    EXPECT_EQ(S_Instance::coinPrice, 50);
    EXPECT_FALSE(S_Instance::soundsOff);
    EXPECT_FALSE(S_Instance::musicOff);
    EXPECT_EQ(S_Instance::totalCoins, 0);
    EXPECT_EQ(S_Instance::bestScore, 0);
    EXPECT_EQ(S_Instance::bestScorePro, 0);
    // The braces copy the flags into a list when the loop starts, so it has to stand after Reset
    // to see the values Reset left.
    for (bool unlocked : {S_Instance::unlockedSkin1, S_Instance::unlockedSkin2, S_Instance::unlockedSkin3,
                          S_Instance::unlockedSkin4, S_Instance::unlockedSkin5, S_Instance::unlockedSkin6,
                          S_Instance::unlockedSkin7, S_Instance::unlockedSkin8, S_Instance::unlockedSkin9})
        EXPECT_FALSE(unlocked);
    EXPECT_EQ(S_Instance::selectedSkinID, 0);
    for (bool gift : {S_Instance::gift1, S_Instance::gift2, S_Instance::gift3, S_Instance::gift4, S_Instance::gift5,
                      S_Instance::gift6, S_Instance::gift7, S_Instance::gift8, S_Instance::gift9})
        EXPECT_FALSE(gift);
    EXPECT_EQ(S_Instance::numParties, 0);
    EXPECT_EQ(S_Instance::averageScore, 0);
    EXPECT_EQ(S_Instance::numTaps, 0);
    // Reset also clears the ten sprite pointers, so code that runs after it has to expect null
    // until they are set again.
    for (const eng::Sprite* s : {S_Instance::N_FloorSprite, S_Instance::N_AirSprite, S_Instance::G_FloorSprite,
                                 S_Instance::G_AirSprite, S_Instance::T_FloorSprite, S_Instance::T_AirSprite,
                                 S_Instance::F_FloorSprite, S_Instance::F_AirSprite, S_Instance::S_FloorSprite,
                                 S_Instance::S_AirSprite})
        EXPECT_EQ(s, nullptr);
}

// A speed of 0 turns the ramp off completely: the stocked scale does not grow and is not handed to
// the engine either. The two scales differ on purpose, since applying the stocked one would turn
// the engine's 2 into 1.25.
TEST(S_Instance, IncreaseSpeedDoesNothingWhileStopped) {
    S_Instance::Reset();
    S_Instance::PlayerSpeed = 0;
    S_Instance::StockedTimeScale = 1.25f;
    eng::Time time;
    time.setTimeScale(2);
    // The frame has a real length, so the unchanged scale is due to the stopped player and not to
    // a frame time of zero.
    time.beginFrame(0.05);

    S_Instance::IncreaseSpeed(time);

    EXPECT_EQ(S_Instance::StockedTimeScale, 1.25f);
    EXPECT_EQ(time.timeScale(), 2.0f);
}

// One frame and the scaled time it should yield, which is the real time, cut to at most 0.1 s,
// times the engine's scale: 0.1 s at scale 5 gives 0.5, and a stall of 0.5 s at scale 1 gives 0.1.
struct RampCase {
    const char* name;
    float timeScale;     // the engine's scale during the frame
    double realSeconds;  // what the frame lasted
    float deltaTime;     // the scaled frame time the ramp must see
};

// 0.5 s of game time cannot come from one real frame (Time caps a frame at 0.1 s), so it is
// built as 0.1 s at scale 5; the last row goes through the cap itself.
const RampCase kRampCases[] = {
    {"half a second, scaled", 5.0f, 0.1, 0.5f},
    {"one thirtieth", 1.0f, 1.0 / 30.0, static_cast<float>(1.0 / 30.0)},
    {"a stall, capped", 1.0f, 0.5, 0.1f},
};

TEST(S_Instance, IncreaseSpeedAddsFrameTimeTimesThreeThousandths) {
    for (const RampCase& c : kRampCases) {
        SCOPED_TRACE(c.name);
        S_Instance::Reset();
        eng::Time time;
        time.setTimeScale(c.timeScale);
        time.beginFrame(c.realSeconds);
        // Checks the input before the ramp is judged. If the clock gave another frame time, the
        // expected sum below would be worked out from the wrong number.
        ASSERT_EQ(time.deltaTime(), c.deltaTime);

        S_Instance::IncreaseSpeed(time);

        // The sum is taken in single precision, as the game does it.
        const float expected = 1.0f + c.deltaTime * 0.003f;
        EXPECT_EQ(S_Instance::StockedTimeScale, expected);
        // The engine receives the new stocked scale itself, replacing the 5 it ran at during the
        // first row's frame; the two are not multiplied.
        EXPECT_EQ(time.timeScale(), expected);
    }
}

// The step is added to whatever the scale already is. From 2.0 a half second gives about 2.0015,
// the same gain of 0.0015 as from 1.0, so the gain depends on the scaled frame time and not
// directly on the stocked scale.
TEST(S_Instance, IncreaseSpeedCompoundsFromTheCurrentScale) {
    S_Instance::Reset();
    S_Instance::StockedTimeScale = 2.0f;
    eng::Time time;
    time.setTimeScale(5.0f);
    time.beginFrame(0.1);

    S_Instance::IncreaseSpeed(time);

    EXPECT_EQ(S_Instance::StockedTimeScale, 2.0f + 0.5f * 0.003f);
    EXPECT_EQ(time.timeScale(), S_Instance::StockedTimeScale);
}

// A pair of best scores and the rank each mode should report for them.
struct RankCase {
    int bestScore;
    int bestScorePro;
    bool normalRank;
    bool proRank;
};

// The limit lies between 99999, which gives no rank, and 100000, which does. The two rows with
// unequal scores around the limit show that each mode looks at its own best score and not at the
// other's.
const RankCase kRankCases[] = {
    {0, 0, false, false},
    {99999, 99999, false, false},
    {100000, 99999, true, false},
    {99999, 100000, false, true},
    {100000, 100000, true, true},
    {2000000, 0, true, false},
};

TEST(S_Instance, RankNeedsABestScoreAbove99999InThatMode) {
    for (const RankCase& c : kRankCases) {
        SCOPED_TRACE(testing::Message() << "bestScore " << c.bestScore << ", bestScorePro " << c.bestScorePro);
        S_Instance::Reset();
        S_Instance::bestScore = c.bestScore;
        S_Instance::bestScorePro = c.bestScorePro;
        // Both functions take a bool, and the result must be the same for either value: the rank
        // depends on the stored best score alone.
        for (bool argument : {false, true}) {
            EXPECT_EQ(S_Instance::GetUserRankNormalMode(argument), c.normalRank);
            EXPECT_EQ(S_Instance::GetUserRankProMode(argument), c.proRank);
        }
    }
}

} // namespace
