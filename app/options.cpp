/*
 * Turns the command line into an Options value, or into an error, a help request or a version
 * request. The tables pair each option name with a setter that parses the text and writes into one
 * Options; readOptions walks argv against them and turns a setter's false into a message.
 * parseOptions looks for help and version first, draws a seed that the line may override, and
 * hands out the options only when the whole line was accepted.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string_view>

#include "app/command_line.h"
#include "app/replay_file.h"
#include "timecheck/servidor_ntp.h"

namespace app {
namespace {

// The whole text must be a number: 1.5 passes, while 1.5s stops early at the s and is refused.
// from_chars also reads inf and nan, which the finite test turns away.
bool number(std::string_view s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool seconds(std::string_view s, double& out) { return number(s, out) && out >= 0; }

// Takes whole numbers that fit T. 12 passes; 3.5 stops at the dot and is refused, and a value too
// large for T gives an out-of-range error instead of wrapping.
template <class T>
bool whole(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end;
}

// An empty value is refused, so --prefs= is an error and not the same as leaving the option out.
bool text(std::string_view s, std::string& out) {
    out = std::string(s);
    return !out.empty();
}

bool platformOption(std::string_view s, plat::Platform& out) {
    const std::optional<plat::Platform> p = platformNamed(s);
    if (p) out = *p;
    return p.has_value();
}

// A locale-style code such as "pt", "pt_BR" or "en_US.UTF-8".
bool languageCode(std::string_view s, std::string& out) {
    // The cast matters: isalnum has undefined behaviour for a negative char, which a byte above
    // 127 can be. An empty code passes this test and is refused by text.
    const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' || c == '@';
    });
    return plain && text(s, out);
}

using Table = OptionTable<Options>;

decltype(Table::flags) flags() {
    return {
        {"--headless", [](Options& o) { o.headless = true; }},
    };
}

// readOptions tries the setter on a copy with the next word first. For --autoplay --headless it
// refuses --headless, so it is called again with nullopt and picks the simple player.
decltype(Table::maybeValued) maybeValued() {
    return {
        {"--autoplay",
         [](Options& o, std::optional<std::string_view> v) {
             o.autoplay = true;
             o.smartPlayer = v == "smart";
             return !v || v == "simple" || v == "smart";
         }},
    };
}

decltype(Table::valued) valued() {
    return {
        {"--prefs", [](Options& o, std::string_view v) { return text(v, o.prefsPath); }},
        {"--seed",
         [](Options& o, std::string_view v) {
             o.seedDrawn = false;
             return whole(v, o.seed);
         }},
        {"--seconds", [](Options& o, std::string_view v) { return seconds(v, o.seconds.emplace()); }},
        {"--script", [](Options& o, std::string_view v) { return text(v, o.scriptPath); }},
        {"--record", [](Options& o, std::string_view v) { return text(v, o.recordPath); }},
        {"--state-out", [](Options& o, std::string_view v) { return text(v, o.stateOut); }},
        {"--screenshot", [](Options& o, std::string_view v) { return text(v, o.screenshot); }},
        {"--platform", [](Options& o, std::string_view v) { return platformOption(v, o.platform); }},
        {"--games", [](Options& o, std::string_view v) { return whole(v, o.games) && o.games >= 0; }},
        {"--ntp-server",
         [](Options& o, std::string_view v) { return text(v, o.ntpServer) && InterpretarServidorNtp(o.ntpServer); }},
        {"--ads",
         [](Options& o, std::string_view v) {
             o.ads = std::string(v);
             return v == "fill" || v == "nofill" || v == "fail-show";
         }},
        {"--ads-delay", [](Options& o, std::string_view v) { return seconds(v, o.adsDelay); }},
        {"--ads-watch", [](Options& o, std::string_view v) { return seconds(v, o.adsWatch); }},
        {"--ads-events",
         [](Options& o, std::string_view v) {
             o.adsEvents = std::string(v);
             return v == "closed-with-earned" || v == "earned-then-closed";
         }},
        {"--ads-close-after", [](Options& o, std::string_view v) { return seconds(v, o.adsCloseAfter.emplace()); }},
        {"--lang", [](Options& o, std::string_view v) { return languageCode(v, o.lang); }},
        {"--internet",
         [](Options& o, std::string_view v) {
             // Checked before the assignment, so o.internet stays unset unless a valid answer was
             // given; a headless run then leaves the device's own setting alone.
             if (v != "yes" && v != "no") return false;
             o.internet = v == "yes";
             return true;
         }},
    };
}

// Built on the first call and kept. The initialisers are positional, so they must follow the field
// order of OptionTable: flags, valued, maybeValued.
const Table& table() {
    static const Table options{flags(), valued(), maybeValued()};
    return options;
}

// Two 32-bit draws fill the upper and lower halves of the seed; the cast comes first because
// shifting a 32-bit value by 32 is undefined.
unsigned long long entropySeed() {
    std::random_device entropy;
    return (static_cast<unsigned long long>(entropy()) << 32) | entropy();
}

}  // namespace

ParsedOptions parseOptions(int argc, char** argv) {
    ParsedOptions r;
    // Searched over the whole line, so --help works even beside an argument that would be refused.
    r.help = hasArg(1, argc, argv, {"--help", "-h"});
    r.version = hasArg(1, argc, argv, {"--version"});
    if (r.help || r.version) return r;
    Options o;
    if (argc > 0) o.program = argv[0];
    // Set before the table is read, so that --seed can replace the value and clear seedDrawn.
    o.seed = entropySeed();
    o.seedDrawn = true;
    r.error = readOptions(table(), 1, argc, argv, o);
    if (!r.error.empty()) return r;
    // Checked here and not in the setter, so the message can name the limit; a run of exactly the
    // limit is accepted.
    if (o.seconds && *o.seconds > kLongestRunSeconds) {
        std::ostringstream why;
        why << "--seconds " << *o.seconds << " is longer than a run can be (" << kLongestRunSeconds << " s)";
        r.error = why.str();
        return r;
    }
    r.options = o;
    return r;
}

// Adjacent literals are joined by the compiler, so VANTOREL_VERSION must be a string literal.
std::string versionText() { return "vantorel " VANTOREL_VERSION; }

// Written by hand apart from the tables, so a new option or default needs its line here too.
std::string usage() {
    return "usage: vantorel [options]\n"
           "       vantorel replay FILE [--window] [--speed X] [--state-out F] [--screenshot F]\n"
           "       vantorel time-check [--ntp-server HOST[:PORT]] [--timeout S]\n"
           "\n"
           "  --headless              run without a window, frames of 1/60 s as fast as possible\n"
           "  --prefs FILE            preferences file to use and save (created when absent)\n"
           "  --seed N                seed of the game's random draws (default: drawn, and told on stderr)\n"
           "  --seconds S             simulated seconds to run (headless default: script end + 5)\n"
           "  --script FILE           scripted input, one '<time s> <event> [args]' per line:\n"
           "                            down|move|up X Y, tap NAME, shake AX AY AZ, focus 0|1, quit\n"
           "  --record FILE           write a replay of the run to FILE as it goes\n"
           "  --state-out FILE        write the game's state as JSON on exit\n"
           "  --screenshot FILE       write a PNG of the last frame on exit\n"
           "  --platform P            android, iphone or other (default other)\n"
           "  --autoplay [simple|smart] let the computer play: simple (the default) or smart,\n"
           "                            which tries each column on a copy of the game first\n"
           "  --games N               stop after N games (0: no limit)\n"
           "  --ntp-server HOST[:PORT] time server of the offer check\n"
           "  --ads MODE              simulated adverts: fill, nofill or fail-show (default fill)\n"
           "  --ads-delay S           seconds until an advert loads or fails (default 1)\n"
           "  --ads-watch S           seconds a shown advert is watched (default 5)\n"
           "  --ads-events ORDER      when an advert reports the reward: closed-with-earned (with\n"
           "                            its close, the default) or earned-then-closed (when the\n"
           "                            video ends, 5 s in, before the close)\n"
           "  --ads-close-after S     headless: the viewer closes the advert S seconds after it\n"
           "                            paid (instead of after --ads-watch)\n"
           "  --internet yes|no       whether the device reports the internet as reachable\n"
           "  --lang CODE             language of the texts (en, pt; default from LANGUAGE, LC_ALL,\n"
           "                            LC_MESSAGES, LANG)\n"
           "  --help                  this text\n"
           "  --version               the game's version\n"
           "\n"
           "Every option with a value also takes the form --option=VALUE.\n";
}

}  // namespace app
