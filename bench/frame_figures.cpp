/*
 * Gathers the benchmarks' medians as runs are reported, then turns pairs of them into ratios with
 * upper bounds and lays them out as a table. Lookups go by benchmark and counter name; a missing
 * entry becomes an unmeasured figure or a dash. The medians are complete only once the benchmarks
 * have run.
 */
#include "bench/frame_figures.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace bench {
namespace {

std::optional<double> counter(const Medians& m, const std::string& bench, const std::string& name) {
    auto b = m.find(bench);
    if (b == m.end()) return std::nullopt;
    auto c = b->second.find(name);
    if (c == b->second.end()) return std::nullopt;
    return c->second;
}

Figure ratio(const std::string& name, std::optional<double> top, std::optional<double> bottom, double target,
             const std::string& measure) {
    // A missing counter or a zero divisor leaves the figure unmeasured and skips the division; 72
    // over 64 gives 1.125.
    Figure f{name, 0, measure, true, target, top && bottom && *bottom > 0};
    if (!f.measured) return f;
    f.value = *top / *bottom;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f us, plain world %.1f us", *top, *bottom);
    f.detail = text;
    return f;
}

std::string cell(std::optional<double> v) {
    char text[32];
    // Padded to the six characters of %6.1f, so the columns stay aligned.
    if (!v) return "     -";
    std::snprintf(text, sizeof text, "%6.1f", *v);
    return text;
}

}  // namespace

bool MedianCollector::ReportContext(const Context& context) {
    // Must come before the base class prints its header, which goes to the same stream.
    SetOutputStream(&std::cerr);
    return ConsoleReporter::ReportContext(context);
}

void MedianCollector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        // Function name and argument only: the full name also carries suffixes for iterations and
        // manual time, which the lookups do not expect.
        const std::string name = r.run_name.function_name + "/" + r.run_name.args;
        if (r.error_occurred) failures_.push_back(name + ": " + r.error_message);
        // Other aggregates share this name and their counters' keys, so they would overwrite the
        // median.
        if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
        for (const auto& [key, c] : r.counters) medians_[name][key] = c.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::vector<Figure> frameFigures(const Medians& m) {
    // Also divides the search frame, as searchFrame records no bare step of its own.
    const auto bare = counter(m, "busyFrame/18", "bare_us");
    const std::string awake = "x plain world's step, awake", asleep = "x plain world's step, asleep";
    return {
        ratio("busy frame, 18 pieces falling", counter(m, "busyFrame/18", "frame_us"), bare, 1.3, awake),
        ratio("search frame, group of 9", counter(m, "searchFrame/9", "frame_us"), bare, 3, awake),
        ratio("frame at rest, 18 pieces asleep", counter(m, "restFrame/18", "frame_us"),
              counter(m, "restFrame/18", "bare_us"), 1.5, asleep),
    };
}

std::string growthTable(const Medians& m) {
    std::string t = "cost growth (microseconds per frame, one physics step each)\n";
    t += "  pieces  frame  plain world's step\n";
    for (const char* n : {"0", "6", "12", "18"}) {
        const std::string b = std::string("busyFrame/") + n;
        char row[96];
        std::snprintf(row, sizeof row, "  %6s %s %s\n", n, cell(counter(m, b, "frame_us")).c_str(),
                      cell(counter(m, b, "bare_us")).c_str());
        t += row;
    }
    t += "  group   search frame (18 pieces at rest)\n";
    for (const char* n : {"3", "6", "9"}) {
        char row[96];
        std::snprintf(row, sizeof row, "  %6s %s\n", n, cell(counter(m, std::string("searchFrame/") + n, "frame_us")).c_str());
        t += row;
    }
    return t;
}

}  // namespace bench
