// PCG32 (XSH RR, 64-bit state, fixed stream): small, fast and defined only by
// integer arithmetic, so every platform draws the same sequence.
#include "platform/random.h"

namespace plat {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;
}  // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Draws below the threshold would make the low values more likely.
    const uint64_t threshold = (uint64_t(1) << 32) % span;
    uint64_t r = next();
    while (r < threshold) r = next();
    return int(int64_t(min) + int64_t(r % span));
}

}  // namespace plat
