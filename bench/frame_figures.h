#pragma once
// The frame benchmarks' medians, and the figures and growth table made of them.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/figures.h"

namespace bench {

// Median of each counter over the repetitions, by benchmark: "busyFrame/18" -> "frame_us" -> value.
using Medians = std::map<std::string, std::map<std::string, double>>;

// Shows the usual table and keeps the medians.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    // The table goes to stderr: stdout is for the figures.
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    const Medians& medians() const { return medians_; }
    std::vector<std::string> failures() const { return failures_; }

private:
    Medians medians_;
    std::vector<std::string> failures_;
};

std::vector<Figure> frameFigures(const Medians& m);
// Frame and search costs by pile and group size.
std::string growthTable(const Medians& m);

}  // namespace bench
