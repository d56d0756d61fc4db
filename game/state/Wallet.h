#pragma once
// Every change of the coins goes through here: the balance totalCoins (kept across runs and
// saved) and the run's own count Coins (shown on the heads-up display). The balance stops at
// the largest value an int holds instead of wrapping, and is never spent below 0: a spend it
// cannot cover is refused and changes nothing. A negative amount is refused too, so a spend
// cannot turn into a gift nor a gift into a charge.
namespace Wallet {

// The balance holds at least this price (0 included).
bool CanAfford(int price);
// A gift, a rewarded video: the balance grows by the amount.
bool Earn(int amount);
// A purchase: the balance drops by the price, if it holds it.
bool Spend(int price);
// A coin taken on the course: one more for this run, then one more in the balance.
void Collect();
// A paid revive: Spend(price), and the run's Coins drop by as much, down to 0.
bool SpendFromRun(int price);

} // namespace Wallet
