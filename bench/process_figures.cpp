#include "bench/process_figures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

std::vector<std::string> window(const TempFolder& t, double seconds) {
    return {VANTOREL_GAME_BIN, "--seconds", std::to_string(seconds), "--prefs", t.file("window.json")};
}

Figure startUp(const TempFolder& t, int rounds) {
    const Env env = dummyVideo();
    std::vector<double> game, bare;
    bool ok = runChild(window(t, 0.05), env, VANTOREL_PRESENT_PROBE).ok;  // writes the settings once
    for (int i = 0; i < rounds && ok; ++i) {
        const ChildRun b = runChild({VANTOREL_BARE_SDL_BIN}, env, VANTOREL_PRESENT_PROBE);
        const ChildRun g = runChild(window(t, 0.05), env, VANTOREL_PRESENT_PROBE);
        ok = b.ok && g.ok && b.firstPresent && g.firstPresent;
        if (ok) bare.push_back(*b.firstPresent), game.push_back(*g.firstPresent);
    }
    Figure f{"start-up to first frame", 0, "x bare SDL init+present", true, 10, ok && median(bare) > 0};
    if (f.measured) f.value = median(game) / median(bare);
    return f;
}

// With the board at rest, the window draws no faster than its frame rate.
Figure redrawRate(const TempFolder& t) {
    const ChildRun g = runChild(window(t, kIdleSeconds), dummyVideo(), VANTOREL_PRESENT_PROBE);
    Figure f{"window redraws, idle board", 0, "x 60 frames/s", true, 1.01, g.ok && g.presents > 1 && g.presentSpan > 0};
    if (f.measured) f.value = double(g.presents - 1) / g.presentSpan / kTargetFps;
    return f;
}

Figure memory(const TempFolder& t, int rounds) {
    std::vector<double> game, bare;
    bool ok = true;
    for (int i = 0; i < rounds && ok; ++i) {
        const ChildRun b = runChild({VANTOREL_BARE_SDL_BIN}, dummyVideo());
        fs::remove(t.file("headless.json"));
        const ChildRun g = runChild({VANTOREL_GAME_BIN, "--headless", "--autoplay", "--games", "1", "--seed",
                                     std::to_string(i + 1), "--prefs", t.file("headless.json")},
                                    {});
        ok = b.ok && g.ok;
        bare.push_back(double(b.peakKb));
        game.push_back(double(g.peakKb));
    }
    Figure f{"peak memory, headless full game", 0, "x bare SDL software renderer", true, 4, ok && median(bare) > 0};
    if (f.measured) f.value = median(game) / median(bare);
    return f;
}

}  // namespace

std::vector<Figure> processFigures(int rounds) {
    TempFolder t;
    return {startUp(t, rounds), redrawRate(t), memory(t, std::max(1, rounds / 3))};
}

}  // namespace bench
