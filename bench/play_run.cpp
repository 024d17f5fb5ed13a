#include "bench/play_run.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "app/autoplay.h"
#include "app/autoplay_hands.h"
#include "platform/device/background_writes.h"
#include "scene/sounds.h"
#include "support/game_fixture.h"

namespace bench {
namespace {

// A stuck game must not hang the benchmark.
constexpr double kMaxGameSeconds = 3600;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One core, as a phone gives the game thread.
void pinToOneCore() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
}

// The game's workers (the sounds made once a process, the save writer)
// start with their first use and take the affinity of the thread that
// starts them: started before the pin, they run beside the game thread, as
// on a phone's other cores, instead of taking turns on its one core.
void startWorkersOffTheGameCore() {
    conteudo::comecarSons();
    const std::string probe =
        (std::filesystem::temp_directory_path() / ("vantorel-bench-writer-" + std::to_string(::getpid()))).string();
    plat::replaceFileInBackground(probe, [] { return std::string(); });
    plat::finishBackgroundWrites(probe);
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
}

}  // namespace

PlayResult playGames(unsigned long long seed, int games, bool timeFrames, double seconds,
                     const std::function<void(plat::Engine&)>& watch) {
    startWorkersOffTheGameCore();
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    pinToOneCore();
    PlayResult r;
    {
        vantorel::test::GameHarness game({.seed = seed});
        app::Autoplay player(seed, games);
        player.report = [](const std::string&) {};
        app::HeadlessHands hands(game.backend());
        plat::Engine& engine = game.engine();
        const double limit = seconds > 0 ? seconds : kMaxGameSeconds * games;
        if (timeFrames) r.frameCpu.reserve(size_t(std::min(limit, kMaxGameSeconds * 4) * 60));
        const auto t0 = std::chrono::steady_clock::now();
        while (!player.done() && engine.time().realTime < limit) {
            player.step(engine, hands);
            if (!timeFrames) {
                engine.frame(vantorel::test::GameHarness::kFrame);
                if (watch) watch(engine);
                continue;
            }
            const double c0 = threadCpuSeconds();
            engine.frame(vantorel::test::GameHarness::kFrame);
            r.frameCpu.push_back(threadCpuSeconds() - c0);
        }
        r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.gameSeconds = engine.time().gameTime;  // game seconds only: pauses and slowed time do not count
        r.games = int(player.finished().size());
        r.finished = player.done();
    }
    sched_setaffinity(0, sizeof before, &before);
    return r;
}

}  // namespace bench
