#pragma once
// Child processes for the start-up and memory figures: started with a clean
// clock, watched until they exit.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;                     // exited with status 0
    std::optional<double> firstPresent;  // seconds from spawn to the end of the first present
    long long presents = 0;              // all presents, and the seconds from the first to the last
    double presentSpan = 0;
    // With VANTOREL_REST set: over its span, the CPU seconds (every
    // thread), the wall seconds and the presents.
    std::optional<double> restCpu;
    double restWall = 0;
    long long restPresents = 0;
};

// Runs `argv` with `env` changing this process's environment (a variable
// without a value is removed). With
// `presentProbe`, the probe library is preloaded to time the first present.
ChildRun runChild(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
                  const std::string& presentProbe = {});

}  // namespace bench
