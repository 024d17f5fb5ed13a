// Runs every benchmark and prints one line per figure with its target:
// frame costs against bare physics (Google Benchmark, repetitions randomly
// interleaved, medians), the player's frame with drawing, automatic play
// speed and frame pacing, how still the field holds over seeded automatic
// play, and from windows under Xvfb start-up, the window at rest and memory.
//
//   vantorel_bench [--quick] [--only=frames|drawing|play|field|processes|web] [--web-frame-us=N]
//                  [--benchmark_... options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/draw_figures.h"
#include "bench/field_figures.h"
#include "bench/frame_figures.h"
#include "bench/play_run.h"
#include "bench/process_figures.h"
#include "bench/stats.h"
#include "platform/log.h"

namespace {

using bench::Figure;

struct Plan {
    int repetitions = 9;
    int games = 20;
    int fieldGames = 200;
    int processRounds = 10;  // start-up: a median of 10, interleaved
    double drawSeconds = 60;
    double webFrameMicros = 0;  // --web-frame-us: the web build's median frame (scripts/bench.sh measures it)
    std::string only;  // one part alone, for working on it
    bool runs(std::string_view part) const { return only.empty() || only == part; }
};

// Our own options out, Google Benchmark's defaults in (later flags win).
std::vector<char*> benchmarkArgs(int argc, char** argv, Plan& plan) {
    static std::vector<std::string> owned;
    std::vector<std::string> passed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--quick") {
            plan.repetitions = 3, plan.games = 5, plan.processRounds = 3, plan.drawSeconds = 15, plan.fieldGames = 20;
        } else if (a.substr(0, 15) == "--web-frame-us=") {
            plan.webFrameMicros = std::atof(std::string(a.substr(15)).c_str());
        } else if (a.substr(0, 7) == "--only=") {
            plan.only = a.substr(7);
        } else {
            passed.emplace_back(a);
        }
    }
    owned = {argv[0], "--benchmark_enable_random_interleaving=true",
             "--benchmark_repetitions=" + std::to_string(plan.repetitions), "--benchmark_report_aggregates_only=true"};
    if (!plan.runs("frames")) owned.emplace_back("--benchmark_filter=^$");
    owned.insert(owned.end(), passed.begin(), passed.end());
    std::vector<char*> out;
    for (std::string& s : owned) out.push_back(s.data());
    return out;
}

// The same seeded games twice: once against the clock, once timing each frame.
std::vector<Figure> playFigures(int games) {
    const bench::PlayResult r = bench::playGames(1, games, false);
    const bool ok = r.finished && r.wallSeconds > 0;
    Figure speed{"headless speed, " + std::to_string(games) + " games", 0, "x real time (game seconds)", false, 1000, ok};
    if (ok) speed.value = r.gameSeconds / r.wallSeconds;
    const bench::PlayResult timed = bench::playGames(1, games, true);
    const double p50 = bench::quantile(timed.frameCpu, 0.5), p99 = bench::quantile(timed.frameCpu, 0.99);
    Figure pacing{"frame pacing, p99/p50 frame CPU", 0, "", true, 2, timed.finished && p50 > 0};
    if (pacing.measured) pacing.value = p99 / p50;
    std::fprintf(stderr, "automatic play: %d games, %.0f game s in %.2f wall s; frame CPU p50 %.1f us, p99 %.1f us\n",
                 r.games, r.gameSeconds, r.wallSeconds, p50 * 1e6, p99 * 1e6);
    return {speed, pacing};
}

// The web build's median frame in headless Chromium against the native
// headless one, over the same minute: 60 s of 60 Hz frames, the built-in
// player from seed 1. The web frame is wall time in the page (WebGL drawing
// included), the native one the engine's CPU time without drawing.
Figure webFrameFigure(double webMicros) {
    const bench::PlayResult minute = bench::playGames(1, 0, true, 60);
    const double native = bench::median(minute.frameCpu) * 1e6;
    // The page draws the whole scene each frame through WebGL in software
    // (swiftshader); the target keeps that from growing unnoticed.
    Figure f{"web frame in headless Chromium", 0, "x native headless frame", true, 250, webMicros > 0 && native > 0};
    if (f.measured) f.value = webMicros / native;
    char text[96];
    std::snprintf(text, sizeof text, "%.0f us in the page, %.1f us native, %zu frames", webMicros, native,
                  minute.frameCpu.size());
    f.detail = text;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    Plan plan;
    std::vector<char*> args = benchmarkArgs(argc, argv, plan);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;

    plat::setLogSink([](std::string_view) {});  // the game's console lines, thousands of them
    bench::MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    for (const std::string& f : collector.failures()) std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());

    std::vector<Figure> figures;
    if (plan.runs("frames")) {
        figures = bench::frameFigures(collector.medians());
        std::cout << bench::growthTable(collector.medians());
    }
    if (plan.runs("drawing"))
        for (const Figure& f : bench::drawingFigures(plan.drawSeconds)) figures.push_back(f);
    if (plan.runs("play"))
        for (const Figure& f : playFigures(plan.games)) figures.push_back(f);
    if (plan.runs("field"))
        for (const Figure& f : bench::fieldFigures(plan.fieldGames)) figures.push_back(f);
    if (plan.webFrameMicros > 0 && plan.runs("web")) figures.push_back(webFrameFigure(plan.webFrameMicros));
    if (plan.runs("processes"))
        for (const Figure& f : bench::processFigures(plan.processRounds)) figures.push_back(f);

    int missed = 0;
    for (const Figure& f : figures) {
        std::cout << bench::line(f) << "\n";
        missed += bench::meets(f) ? 0 : 1;
    }
    return missed == 0 ? 0 : 1;
}
