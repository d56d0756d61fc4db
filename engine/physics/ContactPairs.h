#pragma once
// How many fixture contacts touch between each pair of colliders, so that a pair made of
// several fixtures on either side begins once and ends once. Outside a step a change of count
// is a begin or an end at once; during a step the changes are only remembered, and settled
// when the step ends by comparing each pair's count before and after, so that a fixture that
// stops touching while another of the same pair starts gives no event.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

class b2Contact;

namespace eng {

class Collider2D;

class ContactPairs {
public:
    // The collider that entered the world first first (see Physics::keyOf).
    using Pair = std::pair<Collider2D*, Collider2D*>;
    enum class Change { None, Begin, End };

    // The pair's count changes by `delta` outside a step: what that is for the pair.
    Change count(const Pair& pair, int delta);
    // The same during a step; `contact` is the fixture contact that touched (for the
    // points of a begin), nullptr for one that stopped.
    void countInStep(const Pair& pair, int delta, bool sensor, b2Contact* contact);
    // Calls fn(pair, sensor, change, firstContact) for each pair whose count went from 0 to
    // more (Begin) or back to 0 (End) during the step, in the order their counts first
    // changed, and forgets the step. firstContact is the first contact of the step that
    // touched, which may have stopped since.
    template <class Fn>
    void settle(Fn&& fn) {
        for (const Touched& t : touched_) {
            int after = countOf(t.pair);
            if (t.before == 0 && after > 0)
                fn(t.pair, t.sensor, Change::Begin, t.first);
            else if (t.before > 0 && after == 0)
                fn(t.pair, t.sensor, Change::End, nullptr);
        }
        touched_.clear();
    }
    // One touching contact now counts towards `to` instead of `from`, with no begin or end
    // (a ground run's member under the contact changed).
    void move(const Pair& from, const Pair& to);
    int countOf(const Pair& pair) const {
        auto it = counts_.find(pair);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    struct Touched {
        Pair pair;
        int before;  // the pair's count when the step began
        bool sensor;
        b2Contact* first;  // the contact that touched first in this step
    };
    std::map<Pair, int> counts_;
    std::vector<Touched> touched_;  // pairs whose count changed in this step, first change first
};

} // namespace eng
