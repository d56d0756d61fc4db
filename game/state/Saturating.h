#pragma once
// Arithmetic on the registry's 32-bit counters that stops at the limits instead of wrapping
// (which for signed integers is undefined behaviour): an edited save can hold any value, a
// paid revive's price doubles without end, and a counter that reaches the top stays there.
#include <cstdint>
#include <limits>

namespace sat {

inline int clamp32(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}
inline int add(int a, int b) { return clamp32(int64_t{a} + b); }
inline int sub(int a, int b) { return clamp32(int64_t{a} - b); }
inline int twice(int a) { return clamp32(int64_t{a} * 2); }

} // namespace sat
