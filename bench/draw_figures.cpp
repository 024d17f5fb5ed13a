/*
 * Measures the processor time of whole frames, simulation and drawing together, while the built-in
 * player plays. Each frame is simulated once, then drawn on two separate software screens: one
 * redraws only what changed, the other everything. The median and the 99th percentile of the first
 * become figures against the frame budget, with the second quoted beside them.
 */
#include "bench/draw_figures.h"

#include <SDL2/SDL.h>
#include <time.h>

#include <cstdio>
#include <memory>

#include "app/autoplay.h"
#include "app/autoplay_hands.h"
#include "bench/stats.h"
#include "platform/render/scene_renderer.h"
#include "support/game_fixture.h"

namespace bench {
namespace {

constexpr int kW = 1080, kH = 1920;
constexpr double kBudget = 1.0 / 60;

// Time of this thread only: sleeping, waiting and other threads' work don't count.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A software renderer over a surface of its own, as a phone-sized screen.
struct Screen {
    // The members are initialised in this order, each from the one before, and a failure passes
    // down as null. Testing scene is therefore enough to know that all three exist.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::unique_ptr<plat::SceneRenderer> scene = renderer ? std::make_unique<plat::SceneRenderer>(renderer) : nullptr;
    ~Screen() {
        // Members are destroyed only after this body, so the scene renderer has to be dropped by
        // hand before the SDL renderer it uses, and that before its surface.
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

template <class F>
double cpuOf(F&& f) {
    const double t0 = threadCpuSeconds();
    f();
    return threadCpuSeconds() - t0;
}

// The value is a share of the budget: 5 ms over 16.7 ms gives 0.3.
Figure ofBudget(const std::string& name, double seconds, double target, double whole) {
    Figure f{name, seconds / kBudget, " of the 16.7 ms frame", true, target, seconds > 0};
    char text[96];
    std::snprintf(text, sizeof text, "%.2f ms; drawn whole each frame %.2f ms", seconds * 1e3, whole * 1e3);
    f.detail = text;
    return f;
}

}  // namespace

// Each frame is simulated and drawn where it changed; a second screen draws
// the same frame whole, timed apart, as the baseline.
std::vector<Figure> drawingFigures(double gameSeconds) {
    vantorel::test::GameHarness game({.seed = 3});
    game.backend().setScreenSize(kW, kH);
    Screen changes, whole;
    if (!changes.scene || !whole.scene) return {Figure{"drawing at 1080x1920", 0, "", true, 0, false}};
    app::Autoplay player(3, 1000);
    app::HeadlessHands hands(game.backend());
    plat::Engine& engine = game.engine();
    std::vector<double> frames, wholeFrames;
    for (int i = 0; i < int(gameSeconds / kBudget); ++i) {
        // The simulation runs once and its time goes into both totals: 2 ms of it with 1 ms and 4
        // ms of drawing gives frames of 3 ms and 6 ms.
        const double simulation = cpuOf([&] {
            player.step(engine, hands);
            engine.frame(vantorel::test::GameHarness::kFrame);
        });
        frames.push_back(simulation + cpuOf([&] { changes.scene->drawChanges(engine.scene(), engine.mainCamera()); }));
        wholeFrames.push_back(simulation + cpuOf([&] { whole.scene->draw(engine.scene(), engine.mainCamera()); }));
    }
    std::fprintf(stderr, "drawing: %zu frames of automatic play at %dx%d\n", frames.size(), kW, kH);
    // The targets are shares as well: 0.05 is about 0.83 ms and 0.2 about 3.3 ms.
    return {ofBudget("frame with drawing at 1080x1920, p50", quantile(frames, 0.5), 0.05, quantile(wholeFrames, 0.5)),
            ofBudget("frame with drawing at 1080x1920, p99", quantile(frames, 0.99), 0.2, quantile(wholeFrames, 0.99))};
}

}  // namespace bench
