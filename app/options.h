#pragma once
// Command-line options shared by the window and the headless runs.
#include <optional>
#include <string>

#include "platform/device/device.h"

namespace app {

// The longest run: beyond it a frame's time no longer resolves 1/60 s.
inline constexpr double kLongestRunSeconds = 1e12;

struct Options {
    bool headless = false;
    std::string prefsPath;          // --prefs FILE (headless default: a temp file)
    unsigned long long seed = 1;    // --seed N
    std::optional<double> seconds;  // --seconds S
    std::string scriptPath;         // --script FILE
    std::string stateOut;           // --state-out FILE
    std::string screenshot;         // --screenshot FILE
    plat::Platform platform = plat::Platform::Other;  // --platform
    bool autoplay = false;          // --autoplay
    int games = 0;                  // --games N (0 = no limit)
    std::string ntpServer;          // --ntp-server HOST[:PORT] (empty = default host)
    std::string ads = "fill";       // --ads fill|nofill|fail-show
    double adsDelay = 1.0;          // --ads-delay S
    double adsWatch = 5.0;          // --ads-watch S
    std::string adsEvents = "closed-with-earned";  // --ads-events closed-with-earned|earned-then-closed
    std::optional<double> adsCloseAfter;           // --ads-close-after S
    std::optional<bool> internet;   // --internet yes|no
    std::string lang;               // --lang CODE (empty = from the environment)
};

// The command line (argv[0] is the program). A bad option leaves `options`
// empty and says why in `error`; --help sets `help`.
struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
    bool help = false;
};
ParsedOptions parseOptions(int argc, char** argv);
std::string usage();

}  // namespace app
