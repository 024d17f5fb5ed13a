#include "bench/process_figures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "bench/process_run.h"
#include "bench/stats.h"
#include "e2e/xvfb_server.h"
#include "platform/device/fresh_folder.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::optional<std::string>>;

constexpr double kRestFrom = 2;     // seconds after start when the board is at rest
constexpr double kRestSeconds = 10;

// Both programs in real windows on one X server of our own; SDL picks its
// video and audio drivers as it would for a player (the audio probe included).
Env onDisplay(const vantorel::test::XvfbServer& x) {
    return {{"DISPLAY", x.display()}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
            {"SDL_AUDIODRIVER", std::nullopt}};
}

class TempFolder {
public:
    TempFolder() : path_(plat::makeFreshFolder("vantorel-bench-")) {}
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// A time server that never answers: a UDP port bound on this machine that
// nobody reads.
class SilentServer {
public:
    SilentServer() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    bool ok() const { return port_ > 0; }

private:
    int fd_;
    int port_ = 0;
};

// The game's window for `seconds`, seed 1; its time check goes to a closed
// port on this machine (refused at once) unless `extra` names another server.
std::vector<std::string> window(const TempFolder& t, double seconds, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{VANTOREL_GAME_BIN, "--seconds", std::to_string(seconds), "--prefs", t.file("window.json"),
                                  "--ntp-server", "127.0.0.1:9", "--seed", "1"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

std::string ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", seconds * 1e3);
    return text;
}

// `extra` options for the game; the bare SDL window alternates with it.
Figure startUp(const TempFolder& t, const Env& env, int rounds, const std::string& name,
               const std::vector<std::string>& extra) {
    std::vector<double> game, bare;
    bool ok = runChild(window(t, 0.05, extra), env, VANTOREL_PRESENT_PROBE).ok;  // writes the settings once
    for (int i = 0; i < rounds && ok; ++i) {
        const ChildRun b = runChild({VANTOREL_BARE_SDL_BIN}, env, VANTOREL_PRESENT_PROBE);
        const ChildRun g = runChild(window(t, 0.05, extra), env, VANTOREL_PRESENT_PROBE);
        ok = b.ok && g.ok && b.firstPresent && g.firstPresent;
        if (ok) bare.push_back(*b.firstPresent), game.push_back(*g.firstPresent);
    }
    Figure f{name, 0, "x bare SDL window's first present", true, 1.3, ok && median(bare) > 0};
    if (!f.measured) return f;
    f.value = median(game) / median(bare);
    f.detail = ms(median(game)) + ", bare " + ms(median(bare));
    return f;
}

// The window left alone on its first board, against a bare window waiting
// on events: CPU over the rest period, and presents a second.
std::vector<Figure> atRest(const TempFolder& t, Env env, int rounds) {
    env["VANTOREL_REST"] = std::to_string(kRestFrom) + " " + std::to_string(kRestSeconds);
    const double runFor = kRestFrom + kRestSeconds + 1;  // the span ends before the teardown
    std::vector<double> game, bare, rate;
    bool ok = true;
    for (int i = 0; i < rounds && ok; ++i) {
        const ChildRun b = runChild({VANTOREL_BARE_SDL_BIN, "--wait", std::to_string(runFor)}, env, VANTOREL_PRESENT_PROBE);
        const ChildRun g = runChild(window(t, runFor), env, VANTOREL_PRESENT_PROBE);
        ok = b.ok && g.ok && b.restCpu && g.restCpu && g.restWall > 0;
        if (!ok) break;
        bare.push_back(*b.restCpu), game.push_back(*g.restCpu);
        rate.push_back(double(g.restPresents) / g.restWall);
    }
    Figure cpu{"window at rest 10 s, CPU", 0, "x bare SDL window waiting on events", true, 1.2,
               ok && median(bare) > 0};
    Figure presents{"window at rest 10 s, presents", 0, " frames/s", true, 1, ok};
    if (!ok) return {cpu, presents};
    cpu.value = median(game) / median(bare);
    cpu.detail = ms(median(game)) + " CPU, bare " + ms(median(bare));
    presents.value = median(rate);
    return {cpu, presents};
}

// Peak resident set in KB of `argv` run under the measuring launcher; 0 when
// it failed.
double peakKb(const TempFolder& t, std::vector<std::string> argv, const Env& env) {
    const std::string out = t.file("peak.txt");
    fs::remove(out);
    argv.insert(argv.begin(), {VANTOREL_PEAK_MEMORY_BIN, out});
    if (!runChild(argv, env).ok) return 0;
    std::ifstream in(out);
    double kb = 0;
    return in >> kb ? kb : 0;
}

Figure memory(const TempFolder& t, const Env& env, int rounds) {
    std::vector<double> game, bare;
    bool ok = true;
    for (int i = 0; i < rounds && ok; ++i) {
        bare.push_back(peakKb(t, {VANTOREL_BARE_SDL_BIN, "--wait", "3"}, env));
        game.push_back(peakKb(t, window(t, 3), env));
        ok = bare.back() > 0 && game.back() > 0;
    }
    Figure f{"peak memory, window", 0, "x bare SDL window", true, 2, ok && median(bare) > 0};
    if (!f.measured) return f;
    f.value = median(game) / median(bare);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB, bare %.1f MB", median(game) / 1024, median(bare) / 1024);
    f.detail = text;
    return f;
}

}  // namespace

std::vector<Figure> processFigures(int rounds) {
    TempFolder t;
    vantorel::test::XvfbServer x(t.file("xvfb.log"));
    SilentServer silent;
    if (!x.takesClients(std::chrono::seconds(10)) || !silent.ok()) {
        std::fprintf(stderr, "process figures: %s\n", silent.ok() ? x.problem().c_str() : "no UDP port on 127.0.0.1");
        return {Figure{"window figures", 0, "", true, 0, false}};
    }
    const Env env = onDisplay(x);
    // The time check and the adverts work off the first frame's path: a
    // server that never answers and adverts that take 30 s change nothing.
    const std::vector<std::string> slowServices{"--ntp-server", silent.address(), "--ads-delay", "30"};
    std::vector<Figure> out{startUp(t, env, rounds, "first present in a window", {}),
                            startUp(t, env, rounds, "first present, silent time server, slow adverts", slowServices)};
    for (const Figure& f : atRest(t, env, std::max(1, rounds / 3))) out.push_back(f);
    out.push_back(memory(t, env, std::max(1, rounds / 3)));
    return out;
}

}  // namespace bench
