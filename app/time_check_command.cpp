// `vantorel time-check`: the game's time check run alone, as the support tool
// for "the adverts never appear". It runs the real component in a small
// headless engine at real speed and reports what the component holds.
#include "app/time_check_command.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "timecheck/servidor_ntp.h"
#include "timecheck/tempo.h"

namespace app {

namespace {

constexpr const char* kUsage = "usage: vantorel time-check [--ntp-server HOST[:PORT]] [--timeout S]\n";

struct TimeCheckOptions {
    std::string server;     // empty: the component's default
    double timeout = 30.0;  // seconds
};

std::optional<double> readSeconds(std::string_view text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > 86400) return std::nullopt;
    return v;
}

// Empty with `error` set on a bad command line.
std::optional<TimeCheckOptions> parse(int argc, char** argv, std::string& error) {
    TimeCheckOptions o;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(arg);
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (arg == "--ntp-server" && InterpretarServidorNtp(value)) {
            o.server = value;
        } else if (auto s = arg == "--timeout" ? readSeconds(value) : std::nullopt) {
            o.timeout = *s;
        } else {
            error = "bad option " + std::string(arg) + " " + value;
            return std::nullopt;
        }
    }
    return o;
}

struct Outcome {
    std::string dataAgora;
    bool liberado = false;
};

// Real-time frames until the component has decoded a reply or time runs out.
Outcome runCheck(const TimeCheckOptions& o) {
    plat::Engine engine(std::make_unique<plat::HeadlessBackend>(), std::make_unique<plat::HeadlessDevice>(""),
                        plat::makeNullAudioDevice(), plat::Preferences());
    Tempo& tempo = engine.scene().create("relogio")->addComponent<Tempo>();
    tempo.ntpServer = o.server;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(plat::HeadlessBackend::kFrameSeconds);
    const auto end = Clock::now() + std::chrono::duration<double>(o.timeout);
    for (auto next = Clock::now(); Clock::now() < end && tempo.DataAgora().empty();) {
        engine.frame(plat::HeadlessBackend::kFrameSeconds);
        next += std::chrono::duration_cast<Clock::duration>(frame);
        std::this_thread::sleep_until(next);
    }
    return {tempo.DataAgora(), tempo.Liberado()};
}

}  // namespace

int runTimeCheckCommand(int argc, char** argv) {
    std::string error;
    const auto options = parse(argc, argv, error);
    if (!options) {
        std::cerr << "vantorel time-check: " << error << "\n" << kUsage;
        return 2;
    }
    // The component's log goes to stderr, so stdout holds only the result.
    plat::setLogSink([](std::string_view line) { std::cerr << (std::string(line) + '\n'); });
    const Outcome outcome = runCheck(*options);
    plat::setLogSink(nullptr);
    if (!outcome.dataAgora.empty()) std::cout << outcome.dataAgora << '\n';
    std::cout << "liberado: " << (outcome.liberado ? "true" : "false") << '\n';
    return outcome.dataAgora.empty() ? 1 : 0;
}

}  // namespace app
