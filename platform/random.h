#pragma once
// The game's one seeded generator: same seed, same sequence, on every platform.
#include <cstdint>

namespace plat {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }  // the last one given, so a run can be repeated
    // Uniform integer over [min, max); returns min when max <= min.
    int range(int min, int max);
    uint32_t next();

private:
    uint64_t seed_ = 1;
    uint64_t state_ = 0;
};

}  // namespace plat
