// Contact-pair accounting: one begin and one end per pair of colliders however many fixture
// contacts make it, at once outside a step and settled at a step's end inside one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/ContactPairs.h"

using namespace eng;

namespace {

// Stand-ins: the accounting only compares the pointers.
Collider2D* collider(int n) { return reinterpret_cast<Collider2D*>(static_cast<uintptr_t>(n * 16)); }
b2Contact* contact(int n) { return reinterpret_cast<b2Contact*>(static_cast<uintptr_t>(n * 16)); }
const ContactPairs::Pair kAB{collider(1), collider(2)};
const ContactPairs::Pair kAC{collider(1), collider(3)};

std::string name(const ContactPairs::Pair& p) { return p == kAB ? "AB" : p == kAC ? "AC" : "?"; }

std::vector<std::string> settled(ContactPairs& pairs) {
    std::vector<std::string> out;
    pairs.settle([&](const ContactPairs::Pair& p, bool sensor, ContactPairs::Change change, b2Contact* first) {
        out.push_back(name(p) + (change == ContactPairs::Change::Begin ? " begin" : " end") + (sensor ? " sensor" : "") +
                      (first ? " first " + std::to_string(reinterpret_cast<uintptr_t>(first) / 16) : ""));
    });
    return out;
}

} // namespace

TEST(ContactPairs, OutsideAStepTheFirstTouchBeginsAndTheLastEnds) {
    using C = ContactPairs::Change;
    ContactPairs pairs;
    const std::vector<std::pair<int, C>> steps = {{+1, C::Begin}, {+1, C::None}, {-1, C::None}, {-1, C::End}, {+1, C::Begin}};
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(pairs.count(kAB, steps[i].first), steps[i].second) << "change " << i;
    EXPECT_EQ(pairs.countOf(kAB), 1);
    EXPECT_EQ(pairs.countOf(kAC), 0);
}

TEST(ContactPairs, AStepSettlesEachPairOnceInTheOrderItFirstChanged) {
    ContactPairs pairs;
    pairs.count(kAB, +1);
    // AC begins with two fixtures (the first one named), AB swaps one fixture for another.
    pairs.countInStep(kAC, +1, true, contact(7));
    pairs.countInStep(kAB, -1, false, nullptr);
    pairs.countInStep(kAC, +1, true, contact(8));
    pairs.countInStep(kAB, +1, false, contact(9));
    EXPECT_EQ(settled(pairs), (std::vector<std::string>{"AC begin sensor first 7"}));
    EXPECT_EQ(pairs.countOf(kAC), 2);

    // Both end; a pair that begins and ends within one step says nothing.
    pairs.countInStep(kAB, -1, false, nullptr);
    pairs.countInStep(kAC, -2, true, nullptr);
    EXPECT_EQ(settled(pairs), (std::vector<std::string>{"AB end", "AC end sensor"}));
    pairs.countInStep(kAB, +1, false, contact(3));
    pairs.countInStep(kAB, -1, false, nullptr);
    EXPECT_EQ(settled(pairs), std::vector<std::string>{});
    EXPECT_EQ(settled(pairs), std::vector<std::string>{}) << "a settled step is forgotten";
}

TEST(ContactPairs, AMovedContactCountsForItsNewPairWithoutAnEvent) {
    ContactPairs pairs;
    pairs.count(kAB, +1);
    pairs.count(kAB, +1);
    pairs.move(kAB, kAC);
    EXPECT_EQ(pairs.countOf(kAB), 1);
    EXPECT_EQ(pairs.countOf(kAC), 1);
    EXPECT_EQ(pairs.count(kAB, -1), ContactPairs::Change::End);
    EXPECT_EQ(pairs.count(kAC, +1), ContactPairs::Change::None);
}
