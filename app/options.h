#pragma once
// Command-line options shared by the window and the headless runs.
#include <optional>
#include <string>

#include "platform/device/device.h"

namespace app {

// The longest run: beyond it a frame's time no longer resolves 1/60 s.
inline constexpr double kLongestRunSeconds = 1e12;

struct Options {
    std::string program = "vantorel";  // argv[0], as the user started the game
    bool headless = false;
    std::string prefsPath;          // --prefs FILE (headless default: a temp file)
    unsigned long long seed = 1;    // --seed N (without it: drawn from the system's entropy)
    bool seedDrawn = false;         // no --seed: the run tells its seed, so it can be repeated
    std::optional<double> seconds;  // --seconds S
    std::string scriptPath;         // --script FILE
    std::string stateOut;           // --state-out FILE
    std::string screenshot;         // --screenshot FILE
    plat::Platform platform = plat::Platform::Other;  // --platform
    bool autoplay = false;          // --autoplay [simple|smart]
    bool smartPlayer = false;       // --autoplay smart
    int games = 0;                  // --games N (0 = no limit)
    std::string ntpServer;          // --ntp-server HOST[:PORT] (empty = default host)
    std::string ads = "fill";       // --ads fill|nofill|fail-show
    double adsDelay = 1.0;          // --ads-delay S
    double adsWatch = 5.0;          // --ads-watch S
    std::string adsEvents = "closed-with-earned";  // --ads-events closed-with-earned|earned-then-closed
    std::optional<double> adsCloseAfter;           // --ads-close-after S
    std::optional<bool> internet;   // --internet yes|no
    std::string lang;               // --lang CODE (empty = from the environment)
    std::string recordPath;         // --record FILE
};

// The command line (argv[0] is the program). A bad option leaves `options`
// empty and says why in `error`; --help and --version, anywhere, set `help`
// and `version` and nothing else is read.
//
// A new option is one line in the table of options.cpp (a flag or a setter
// that checks its value) and one line of usage(); `--name value` and
// `--name=value` then both work.
struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
    bool help = false;
    bool version = false;
};
ParsedOptions parseOptions(int argc, char** argv);
std::string usage();
std::string versionText();  // "vantorel X.Y.Z"

}  // namespace app
