#pragma once
// The benchmark's verdict: one line per figure with its target.
#include <string>

namespace bench {

struct Figure {
    std::string name;     // "busy frame"
    double value = 0;
    std::string measure;  // what the value is a multiple of, e.g. "x bare step"
    bool atMost = true;   // the target is an upper bound (else a lower bound)
    double target = 0;
    bool measured = true; // false: the measurement could not be taken
};

bool meets(const Figure& f);
// "busy frame: 1.12x bare step (target <= 1.3) PASS"
std::string line(const Figure& f);

}  // namespace bench
