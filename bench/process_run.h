#pragma once
// Child processes for the window figures: started with a clean clock,
// watched until they exit.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// A span of a child's run, in seconds from its start.
struct Span {
    double from = 0;
    double length = 0;
};

struct ChildRun {
    bool ok = false;                     // exited with status 0
    std::optional<double> firstPresent;  // seconds from spawn to the end of the first present
    // Over the span asked for: the CPU seconds (every thread), the wall
    // seconds and the presents.
    std::optional<double> spanCpu;
    double spanWall = 0;
    long long spanPresents = 0;
};

// Runs `argv` with `env` changing this process's environment (a variable
// without a value is removed). With `presentProbe`, the probe library is
// preloaded to time the presents. With `span`, the child's CPU clock is
// read from here at the span's two ends, so the child does nothing extra to
// be measured.
ChildRun runChild(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
                  const std::string& presentProbe = {}, std::optional<Span> span = std::nullopt);

}  // namespace bench
