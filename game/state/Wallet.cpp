/*
 * Changes the registry's two coin counters, checking the price or amount before touching either.
 */
#include "game/state/Wallet.h"

#include "game/state/S_Instance.h"
#include "game/state/Saturating.h"

namespace Wallet {

bool CanAfford(int price) { return price >= 0 && S_Instance::totalCoins >= price; }

bool Earn(int amount) {
    if (amount < 0) return false;
    S_Instance::totalCoins = sat::add(S_Instance::totalCoins, amount);
    return true;
}

bool Spend(int price) {
    if (!CanAfford(price)) return false;
    // Cannot overflow: CanAfford has just shown that price lies between 0 and the balance.
    S_Instance::totalCoins -= price;
    return true;
}

void Collect() {
    S_Instance::Coins = sat::add(S_Instance::Coins, 1);
    S_Instance::totalCoins = sat::add(S_Instance::totalCoins, 1);
}

bool SpendFromRun(int price) {
    if (!Spend(price)) return false;
    S_Instance::Coins = sat::sub(S_Instance::Coins, price);
    // With 3 coins from this run and a price of 10, the count would be -7 and becomes 0.
    if (S_Instance::Coins < 0) S_Instance::Coins = 0;
    return true;
}

} // namespace Wallet
