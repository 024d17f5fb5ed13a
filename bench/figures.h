#pragma once
// The benchmark's verdict: one line per figure with its target.
#include <string>
#include <utility>

namespace bench {

struct Figure {
    Figure(std::string name, double value, std::string measure, bool atMost, double target, bool measured = true)
        : name(std::move(name)), value(value), measure(std::move(measure)), atMost(atMost), target(target),
          measured(measured) {}

    std::string name;     // "busy frame"
    double value = 0;
    std::string measure;  // what the value is a multiple of, e.g. "x bare step"
    bool atMost = true;   // the target is an upper bound (else a lower bound)
    double target = 0;
    bool measured = true; // false: the measurement could not be taken
    std::string detail;   // the measured values behind a ratio, shown with it
};

bool meets(const Figure& f);
// "busy frame: 1.12x bare step [72 us, bare 64 us] (target <= 1.3) PASS"
std::string line(const Figure& f);

}  // namespace bench
