#include "bench/process_figures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/process_run.h"
#include "bench/stats.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;

constexpr double kTargetFps = 60;    // the game's frame rate on a 60 Hz display
constexpr double kIdleSeconds = 3;   // window left alone on its first board

// SDL's dummy video driver: no display, no GPU, nothing shown. The game's
// window runner wants a display named; the dummy driver ignores it.
Env dummyVideo() {
    Env env{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) env["DISPLAY"] = ":0";
    return env;
}

class TempFolder {
public:
    TempFolder() : path_(fs::temp_directory_path() / ("vantorel-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::vector<std::string> window(const TempFolder& t, double seconds, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{VANTOREL_GAME_BIN, "--seconds", std::to_string(seconds), "--prefs", t.file("window.json")};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

// `extra` options for the game; the bare SDL run alternates with it.
Figure startUp(const TempFolder& t, int rounds, const std::string& name, const std::vector<std::string>& extra) {
    const Env env = dummyVideo();
    std::vector<double> game, bare;
    bool ok = runChild(window(t, 0.05, extra), env, VANTOREL_PRESENT_PROBE).ok;  // writes the settings once
    for (int i = 0; i < rounds && ok; ++i) {
        const ChildRun b = runChild({VANTOREL_BARE_SDL_BIN}, env, VANTOREL_PRESENT_PROBE);
        const ChildRun g = runChild(window(t, 0.05, extra), env, VANTOREL_PRESENT_PROBE);
        ok = b.ok && g.ok && b.firstPresent && g.firstPresent;
        if (ok) bare.push_back(*b.firstPresent), game.push_back(*g.firstPresent);
    }
    Figure f{name, 0, "x bare SDL init+present", true, 10, ok && median(bare) > 0};
    if (!f.measured) return f;
    f.value = median(game) / median(bare);
    std::fprintf(stderr, "%s: %.1f ms, bare SDL %.1f ms\n", name.c_str(), median(game) * 1e3, median(bare) * 1e3);
    return f;
}

// With the board at rest, the window draws no faster than its frame rate.
Figure redrawRate(const TempFolder& t) {
    const ChildRun g = runChild(window(t, kIdleSeconds), dummyVideo(), VANTOREL_PRESENT_PROBE);
    Figure f{"window redraws, idle board", 0, "x 60 frames/s", true, 1.01, g.ok && g.presents > 1 && g.presentSpan > 0};
    if (f.measured) f.value = double(g.presents - 1) / g.presentSpan / kTargetFps;
    return f;
}

// Peak resident set in KB of `argv` run under the measuring launcher; 0 when
// it failed.
double peakKb(const TempFolder& t, std::vector<std::string> argv, const std::map<std::string, std::string>& env) {
    const std::string out = t.file("peak.txt");
    fs::remove(out);
    argv.insert(argv.begin(), {VANTOREL_PEAK_MEMORY_BIN, out});
    if (!runChild(argv, env).ok) return 0;
    std::ifstream in(out);
    double kb = 0;
    return in >> kb ? kb : 0;
}

Figure memory(const TempFolder& t, int rounds) {
    std::vector<double> game, bare;
    bool ok = true;
    for (int i = 0; i < rounds && ok; ++i) {
        bare.push_back(peakKb(t, {VANTOREL_BARE_SDL_BIN}, dummyVideo()));
        fs::remove(t.file("headless.json"));
        game.push_back(peakKb(t, {VANTOREL_GAME_BIN, "--headless", "--autoplay", "--games", "1", "--seed",
                                  std::to_string(i + 1), "--prefs", t.file("headless.json")},
                              {}));
        ok = bare.back() > 0 && game.back() > 0;
    }
    Figure f{"peak memory, headless full game", 0, "x bare SDL software renderer", true, 4, ok && median(bare) > 0};
    if (!f.measured) return f;
    f.value = median(game) / median(bare);
    std::fprintf(stderr, "peak memory: %.1f MB, bare SDL %.1f MB\n", median(game) / 1024, median(bare) / 1024);
    return f;
}

}  // namespace

std::vector<Figure> processFigures(int rounds) {
    TempFolder t;
    // The time check and the adverts work off the first frame's path: a
    // server that never answers and adverts that take 30 s change nothing.
    const std::vector<std::string> slowServices{"--ntp-server", "192.0.2.1:123", "--ads-delay", "30"};
    return {startUp(t, rounds, "start-up to first frame", {}),
            startUp(t, rounds, "start-up, silent time server, slow adverts", slowServices), redrawRate(t),
            memory(t, std::max(1, rounds / 3))};
}

}  // namespace bench
