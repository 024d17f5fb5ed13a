// `vantorel time-check`: the game's time check run alone, as the support tool
// for "the adverts never appear". It runs the real component in a small
// headless engine at real speed and reports what the component holds.
#include "app/time_check_command.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "app/command_line.h"
#include "platform/audio/audio.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"
#include "platform/engine.h"
#include "timecheck/servidor_ntp.h"
#include "timecheck/tempo.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "usage: vantorel time-check [--ntp-server HOST[:PORT]] [--timeout S]\n"
    "\n"
    "Asks the time server once, as the game does, and prints the time received\n"
    "and whether the offers are allowed (liberado). Exit status 0 with an answer,\n"
    "1 without one.\n"
    "\n"
    "  --ntp-server HOST[:PORT] time server to ask (default: the game's)\n"
    "  --timeout S             seconds to wait for an answer (default 30)\n"
    "  --help                  this text\n";

struct TimeCheckOptions {
    std::string server;     // empty: the component's default
    double timeout = 30.0;  // seconds
};

// The whole text has to be a number: "30s" stops the parse at "s", so end falls short of the text
// and it is refused. On failure out keeps its earlier value.
bool readSeconds(std::string_view text, double& out) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Written as !(v > 0) so that "nan" is refused along with zero and negatives; the upper limit
    // of one day also stops "inf".
    if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > 86400) return false;
    out = v;
    return true;
}

const OptionTable<TimeCheckOptions>& table() {
    static const OptionTable<TimeCheckOptions> options{
        .flags = {},
        .valued =
            {
                {"--ntp-server",
                 [](TimeCheckOptions& o, std::string_view v) {
                     // Stored before it is checked, so a refused text stays in o.server.
                     o.server = std::string(v);
                     return InterpretarServidorNtp(o.server).has_value();
                 }},
                {"--timeout", [](TimeCheckOptions& o, std::string_view v) { return readSeconds(v, o.timeout); }},
            },
    };
    return options;
}

// Holds its own copies, since the engine and its component are gone once runCheck returns. An
// empty dataAgora means that no reply came in time.
struct Outcome {
    std::string dataAgora;
    bool liberado = false;
};

// Real-time frames until the component has decoded a reply or time runs out.
Outcome runCheck(const TimeCheckOptions& o) {
    plat::Engine engine(std::make_unique<plat::HeadlessBackend>(), std::make_unique<plat::HeadlessDevice>(""),
                        plat::makeNullAudioDevice(), plat::Preferences());
    Tempo& tempo = engine.scene().create("relogio")->addComponent<Tempo>();
    // Set before the first engine.frame, so that no frame runs with another server than the one
    // asked for.
    tempo.ntpServer = o.server;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(plat::HeadlessBackend::kFrameSeconds);
    const auto end = Clock::now() + std::chrono::duration<double>(o.timeout);
    // The component advances only inside engine.frame, so this loop has to keep running frames
    // while it waits. Both conditions are tested between frames, so the wait can pass the timeout
    // by about a frame.
    for (auto next = Clock::now(); Clock::now() < end && tempo.DataAgora().empty();) {
        engine.frame(plat::HeadlessBackend::kFrameSeconds);
        // Deadlines are counted from the previous deadline, not from now, so the time a frame
        // takes doesn't add up as drift. After a slow frame sleep_until returns at once until the
        // loop has caught up.
        next += std::chrono::duration_cast<Clock::duration>(frame);
        std::this_thread::sleep_until(next);
    }
    return {tempo.DataAgora(), tempo.Liberado()};
}

}  // namespace

int runTimeCheckCommand(int argc, char** argv) {
    // Looked for before the options are read, so help is shown even beside a bad option.
    if (hasArg(0, argc, argv, {"--help", "-h"})) {
        std::cout << kUsage;
        return 0;
    }
    TimeCheckOptions options;
    if (const std::string error = readOptions(table(), 0, argc, argv, options); !error.empty()) {
        std::cerr << "vantorel time-check: " << error << "\n" << kUsage;
        return 2;
    }
    const Outcome outcome = runCheck(options);
    if (!outcome.dataAgora.empty()) std::cout << outcome.dataAgora << '\n';
    std::cout << "liberado: " << (outcome.liberado ? "true" : "false") << '\n';
    // The status tells only whether an answer came: "liberado: false" with a time still gives 0.
    // Status 2 is kept for bad options.
    return outcome.dataAgora.empty() ? 1 : 0;
}

}  // namespace app
