// The coins: what earning, spending and collecting leave in the balance and in the run's
// count, the spends refused when the balance is short, and the 32-bit limits.
#include <gtest/gtest.h>

#include <climits>

#include "game/state/S_Instance.h"
#include "game/state/Wallet.h"

namespace {

// Runs the wallet's operations through tables of cases, one table per test. Each case resets
// S_Instance, writes the balance and the run's count straight into its static fields, makes the
// call, then compares both fields with the expected row. Those fields are shared by the whole
// process, so the reset before a case drops what the last one left, and the reset after the loop
// keeps the values from later tests. The checks are EXPECTs, which don't leave the test, so a
// failing row still lets the remaining rows and the last reset run.
struct Balances {
    // Rows fill this by position, balance first: {120, 30} is a balance of 120 with 30 collected
    // in the run.
    int total, run;
};

TEST(Wallet, EarnAddsToTheBalanceOnlyAndStopsAtTheLimit) {
    const struct {
        int before, amount;
        // Reaching the limit still counts as accepted: INT_MAX - 10 plus 50 returns true although
        // only 10 coins fit.
        bool accepted;
        int after;
    } cases[] = {
        {0, 150, true, 150},
        {150, 150, true, 300},
        {70, 0, true, 70},
        {INT_MAX - 10, 50, true, INT_MAX},
        {INT_MAX, 5000, true, INT_MAX},
        {-20, 50, true, 30},      // a balance below 0 only an edited save holds
        {300, -100, false, 300},  // a gift never takes coins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.amount);
        S_Instance::Reset();
        S_Instance::totalCoins = c.before;
        // Not 0, so that a call that cleared or changed the run's count would show.
        S_Instance::Coins = 4;
        EXPECT_EQ(Wallet::Earn(c.amount), c.accepted);
        EXPECT_EQ(S_Instance::totalCoins, c.after);
        EXPECT_EQ(S_Instance::Coins, 4) << "the run's own count is not a gift's";
    }
    S_Instance::Reset();
}

TEST(Wallet, SpendTakesThePriceOrRefusesWhenTheBalanceIsShort) {
    const struct {
        int before, price;
        bool accepted;
        int after;
    } cases[] = {
        {500, 500, true, 0},       // equal is enough
        {499, 500, false, 499},    // one short: nothing changes
        {5000, 1500, true, 3500},
        {0, 0, true, 0},
        {0, 1, false, 0},
        {-30, 0, false, -30},      // a negative balance covers nothing
        {100, -50, false, 100},    // a negative price would be a gift
        {INT_MAX, INT_MAX, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " - " << c.price);
        S_Instance::Reset();
        S_Instance::totalCoins = c.before;
        S_Instance::Coins = 9;
        // Asked before Spend, while the balance is still c.before; afterwards 500 for 500 would be
        // judged against 0.
        EXPECT_EQ(Wallet::CanAfford(c.price), c.accepted);
        EXPECT_EQ(Wallet::Spend(c.price), c.accepted);
        EXPECT_EQ(S_Instance::totalCoins, c.after);
        EXPECT_EQ(S_Instance::Coins, 9);
    }
    S_Instance::Reset();
}

TEST(Wallet, ARevivesPaymentComesOutOfTheBalanceAndTheRunsCoinsDownToZero) {
    const struct {
        Balances before;
        int price;
        // Depends on the balance alone: 120 with 30 in the run pays 50, leaving 70, and the run's
        // count stops at 0 instead of -20.
        bool accepted;
        Balances after;
    } cases[] = {
        {{120, 30}, 50, true, {70, 0}},
        {{200, 80}, 50, true, {150, 30}},
        {{100, 100}, 100, true, {0, 0}},
        {{49, 49}, 50, false, {49, 49}},
        {{INT_MAX, INT_MIN + 5}, 50, true, {INT_MAX - 50, 0}},  // no wrap on the way down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.total << "/" << c.before.run << " pay " << c.price);
        S_Instance::Reset();
        S_Instance::totalCoins = c.before.total;
        S_Instance::Coins = c.before.run;
        EXPECT_EQ(Wallet::SpendFromRun(c.price), c.accepted);
        EXPECT_EQ(S_Instance::totalCoins, c.after.total);
        EXPECT_EQ(S_Instance::Coins, c.after.run);
    }
    S_Instance::Reset();
}

TEST(Wallet, ACollectedCoinCountsForTheRunAndTheBalanceEachUpToTheLimit) {
    const struct {
        // Each count stops on its own: with the balance at INT_MAX, the run still goes from 7 to
        // 8.
        Balances before, after;
    } cases[] = {
        {{0, 0}, {1, 1}},
        {{108, 34}, {109, 35}},
        {{INT_MAX, 7}, {INT_MAX, 8}},
        {{7, INT_MAX}, {8, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.total << "/" << c.before.run);
        S_Instance::Reset();
        S_Instance::totalCoins = c.before.total;
        S_Instance::Coins = c.before.run;
        Wallet::Collect();
        EXPECT_EQ(S_Instance::totalCoins, c.after.total);
        EXPECT_EQ(S_Instance::Coins, c.after.run);
    }
    S_Instance::Reset();
}

} // namespace
