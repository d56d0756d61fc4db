// A new best is celebrated once: back on the main menu after the run that raised it, the best
// label counts up from the old best to the new one within a second, with a burst of sparks
// and a fanfare; a menu created again, or a run that did not beat the best, shows it plainly.
#include <gtest/gtest.h>

#include <climits>

#include "game/ui/menu/S_BestCelebration.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

int fanfares(const test::MenuGame& g) {
    int n = 0;
    for (const auto& s : g.t.backend.playedSounds()) n += s.clip == "Audio/Best";
    return n;
}

// Plays a run from the menu into the first obstacle and ends it with the revive screen's skip.
void runAndEnd(test::MenuGame& g) {
    ASSERT_TRUE(g.press("PlayButton"));
    for (int f = 0; f < 400 && S_Instance::PlayerSpeed != 0; ++f) g.t.run(1);
    ASSERT_EQ(S_Instance::PlayerSpeed, 0);
    g.t.run(2);
    ASSERT_TRUE(g.press("SkipButton"));
    g.t.run(1);
}

// Counting up: every frame a number between the two, never down, the new best within 1 s.
void expectCountedUp(test::MenuGame& g, int from, int best) {
    long long shown = std::stoll(g.text("Best/Value"));
    EXPECT_LT(shown, best);
    EXPECT_GE(shown, from);
    for (int f = 0; f < 30; ++f) {
        g.t.run(1);
        const long long now = std::stoll(g.text("Best/Value"));
        EXPECT_GE(now, shown);
        EXPECT_LE(now, best);
        shown = now;
    }
    EXPECT_EQ(shown, best);
}

TEST(BestCelebration, ARunThatRaisedTheBestIsCountedUpOnceWithABurstAndAFanfare) {
    test::MenuGame g([](test::MenuGame&) {
        S_BestCelebration::ForgetBests();
        S_Instance::bestScore = 100;
    });
    ASSERT_EQ(g.text("Best/Value"), "100");
    EXPECT_EQ(fanfares(g), 0) << "the first menu only notes the best";

    runAndEnd(g);
    const int best = S_Instance::bestScore;
    ASSERT_GT(best, 100);
    ASSERT_EQ(g.screen(), "UI_Menu");
    EXPECT_EQ(fanfares(g), 1);
    EXPECT_NE(g.find("FX_Best"), nullptr);
    expectCountedUp(g, 100, best);

    // Over to More and back: the same best, shown plainly.
    ASSERT_TRUE(g.press("MoreButton"));
    ASSERT_TRUE(g.press("BackButton"));
    EXPECT_EQ(g.text("Best/Value"), std::to_string(best));
    EXPECT_EQ(fanfares(g), 1);

    // The same run again scores the same: not a new best, nothing to celebrate.
    runAndEnd(g);
    EXPECT_EQ(S_Instance::bestScore, best);
    EXPECT_EQ(g.text("Best/Value"), std::to_string(best));
    g.t.run(30);
    EXPECT_EQ(fanfares(g), 1);
}

// An edited save can hold the lowest best there is; the count from there spans more than an int.
TEST(BestCelebration, CountsUpFromTheLowestBestAnEditedSaveCanHold) {
    test::MenuGame g([](test::MenuGame&) {
        S_BestCelebration::ForgetBests();
        S_Instance::bestScore = INT_MIN;
    });
    runAndEnd(g);
    const int best = S_Instance::bestScore;
    ASSERT_GT(best, 0);
    EXPECT_EQ(fanfares(g), 1);
    expectCountedUp(g, INT_MIN, best);
}

} // namespace
