#include "bench/process_figures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "bench/process_run.h"
#include "bench/stats.h"
#include "e2e/xvfb_server.h"
#include "game/timecheck_replies.h"
#include "game/timecheck_responder.h"
#include "platform/device/fresh_folder.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::optional<std::string>>;

// Seconds after start when the window is at rest: the first board is in
// (about 2 s), the banner tried at 3 s has loaded a second later, and the
// window has had its second at the full rate after the last change.
constexpr double kRestFrom = 6;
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

// Whole milliseconds.
std::string ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", seconds * 1e3);
    return text;
}

// A window at rest spends microseconds, or none at all.
std::string us(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    return text;
}

// Two windows that both spend nothing spend the same; one that spends
// something where the bare one spends nothing has no finite ratio.
double cpuRatio(double game, double bare) {
    if (bare > 0) return game / bare;
    return game > 0 ? std::numeric_limits<double>::infinity() : 1;
}

Figure startFigure(const std::string& name, const std::vector<double>& game, const std::vector<double>& bare, bool ok) {
    Figure f{name, 0, "x bare SDL window's first present", true, 1.3, ok && median(bare) > 0};
    if (!f.measured) return f;
    f.value = median(game) / median(bare);
    f.detail = ms(median(game)) + ", bare " + ms(median(bare));
    return f;
}

// The bare SDL window, the game's window and the game's window with
// `slowServices` take turns, so that both of the game's figures are over
// the same bare runs, taken among theirs.
std::vector<Figure> startUp(const TempFolder& t, const Env& env, int rounds, const std::vector<std::string>& slowServices) {
    std::vector<double> bare, plain, slow;
    bool ok = runChild(window(t, 0.05), env, VANTOREL_PRESENT_PROBE).ok;  // writes the settings once
    for (int i = 0; i < rounds && ok; ++i) {
        const ChildRun b = runChild({VANTOREL_BARE_SDL_BIN}, env, VANTOREL_PRESENT_PROBE);
        const ChildRun g = runChild(window(t, 0.05), env, VANTOREL_PRESENT_PROBE);
        const ChildRun s = runChild(window(t, 0.05, slowServices), env, VANTOREL_PRESENT_PROBE);
        ok = b.ok && g.ok && s.ok && b.firstPresent && g.firstPresent && s.firstPresent;
        if (ok) bare.push_back(*b.firstPresent), plain.push_back(*g.firstPresent), slow.push_back(*s.firstPresent);
    }
    return {startFigure("first present in a window", plain, bare, ok),
            startFigure("first present, silent time server, slow adverts", slow, bare, ok)};
}

// The window left alone on its first board, against a bare window waiting
// on events: CPU over the rest period, and presents a second. The time
// check is answered (`answering`) and the banner has loaded by then, so
// nothing is left to retry: the game's rest as a player with a network has it.
std::vector<Figure> atRest(const TempFolder& t, const Env& env, int rounds, const std::string& answering) {
    const Span span{kRestFrom, kRestSeconds};
    const double runFor = kRestFrom + kRestSeconds + 1;  // the span ends before the teardown
    std::vector<double> game, bare, rate;
    bool ok = true;
    for (int i = 0; i < rounds && ok; ++i) {
        const ChildRun b =
            runChild({VANTOREL_BARE_SDL_BIN, "--wait", std::to_string(runFor)}, env, VANTOREL_PRESENT_PROBE, span);
        const ChildRun g = runChild(window(t, runFor, {"--ntp-server", answering}), env, VANTOREL_PRESENT_PROBE, span);
        ok = b.ok && g.ok && b.spanCpu && g.spanCpu && g.spanWall > 0;
        if (!ok) break;
        bare.push_back(*b.spanCpu), game.push_back(*g.spanCpu);
        rate.push_back(double(g.spanPresents) / g.spanWall);
    }
    Figure cpu{"window at rest 10 s, CPU", 0, "x bare SDL window waiting on events", true, 1.2, ok};
    Figure presents{"window at rest 10 s, presents", 0, " frames/s", true, 1, ok};
    if (!ok) return {cpu, presents};
    cpu.value = cpuRatio(median(game), median(bare));
    cpu.detail = us(median(game)) + " CPU, bare " + us(median(bare));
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
    std::optional<Responder> answering;
    std::string problem;
    try {
        answering.emplace([](const std::vector<uint8_t>& request) {
            return Responder::Datagrams{buildReply({.originate = transmitOf(request), .seconds = kQuartaMeioDia})};
        });
    } catch (const std::exception& e) {
        problem = std::string("no answering time server on 127.0.0.1: ") + e.what();
    }
    if (!silent.ok()) problem = "no UDP port on 127.0.0.1";
    if (problem.empty() && !x.takesClients(std::chrono::seconds(10))) problem = x.problem();
    if (!problem.empty()) {
        std::fprintf(stderr, "process figures: %s\n", problem.c_str());
        return {Figure{"window figures", 0, "", true, 0, false}};
    }
    const Env env = onDisplay(x);
    // The time check and the adverts work off the first frame's path: a
    // server that never answers and adverts that take 30 s change nothing.
    const std::vector<std::string> slowServices{"--ntp-server", silent.address(), "--ads-delay", "30"};
    std::vector<Figure> out = startUp(t, env, rounds, slowServices);
    // A rest round takes 17 s: a median over half the rounds (five in a full run).
    for (const Figure& f : atRest(t, env, std::max(1, rounds / 2), "127.0.0.1:" + std::to_string(answering->port())))
        out.push_back(f);
    out.push_back(memory(t, env, std::max(1, rounds / 3)));
    return out;
}

}  // namespace bench
