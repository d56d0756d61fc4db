/*
 * Keeps the contact count of each pair: count() answers at once, while countInStep() leaves a note
 * in touched_ for settle() to judge.
 */
#include "engine/physics/ContactPairs.h"

namespace eng {

ContactPairs::Change ContactPairs::count(const Pair& pair, int delta) {
    int& count = counts_[pair];
    int before = count;
    count += delta;
    // The erase ends the reference, so the tests below use before: 2 with delta -2 is an End.
    if (count == 0) counts_.erase(pair);
    if (before == 0 && delta > 0) return Change::Begin;
    if (before > 0 && before + delta == 0) return Change::End;
    return Change::None;
}

void ContactPairs::move(const Pair& from, const Pair& to) {
    auto p = counts_.find(from);
    if (p != counts_.end() && --p->second == 0) counts_.erase(p);
    ++counts_[to];
}

void ContactPairs::countInStep(const Pair& pair, int delta, bool sensor, b2Contact* contact) {
    int& count = counts_[pair];
    int before = count;
    count += delta;
    auto seen = std::find_if(touched_.begin(), touched_.end(), [&](const Touched& t) { return t.pair == pair; });
    // Only a pair's first change stores before, so 1 to 0 to 1 settles as no event.
    Touched& t = seen != touched_.end() ? *seen : touched_.emplace_back(Touched{pair, before, sensor, nullptr});
    if (delta > 0 && !t.first) t.first = contact;
    if (count == 0) counts_.erase(pair);
}

} // namespace eng
