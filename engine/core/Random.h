#pragma once
// The one source of random numbers (PCG32). Seeded once per run, so a seed, a script and a
// frame time replay the same game. Written out rather than taken from <random>, whose
// distributions differ between standard libraries.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0) { reseed(seed); }

    void reseed(uint64_t seed) {
        state_ = 0;
        inc_ = (seed << 1u) | 1u;
        next();
        state_ += 0x853c49e6748fea9bULL + seed;
        next();
    }

    uint32_t next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }

    // A whole number in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        uint32_t bound = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
        // Rejection keeps every value equally likely.
        uint32_t threshold = (-bound) % bound;
        for (;;) {
            uint32_t r = next();
            if (r >= threshold) return min + static_cast<int>(r % bound);
        }
    }

    // A number in [0, 1).
    float value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    float range(float min, float max) { return min + (max - min) * value(); }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

} // namespace eng
