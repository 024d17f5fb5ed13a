#pragma once
// The game's one seeded generator: same seed, same sequence, on every platform.
#include <cstdint>

namespace plat {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    // Uniform integer over [min, max); returns min when max <= min.
    int range(int min, int max);
    uint32_t next();

private:
    uint64_t state_ = 0;
};

}  // namespace plat
