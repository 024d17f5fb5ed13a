#pragma once
// The replay file: a header (version line, build, seed, platform, mode,
// starting preferences, the options given), then one line per thing that
// entered the game, each led by its frame number:
//
//   <frame> dt SECONDS              frame time from this frame on
//   <frame> rest SECONDS            time the window slept through before
//                                   this frame, on top of its frame time
//   <frame> screen W H | refresh HZ the screen the game saw
//   <frame> down|move|hold|up|cancel WX WY SX SY   a touch, world and screen
//   <frame> shake AX AY AZ          the accelerometer, when not at rest
//   <frame> focus 0|1 | quit        application events
//   <frame> read liberado|internet 0|1   an outside answer the game read
//   <frame> ad OBJECT EVENT AMOUNT [TEXT]  an advert event the game received
//   <frame> check HASH | end HASH   the state hash before that frame's input,
//                                   or after the last frame
//
// Lines are written whole, one at a time, so a killed recording keeps every
// line up to its last.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_sdk.h"
#include "platform/device/device.h"
#include "platform/input/frame_tap.h"
#include "platform/math.h"

namespace app {

constexpr const char* kReplayVersionLine = "vantorel-replay 2";
// Version 1 had no rest lines, its frame times held any rest: it reads as
// a version 2 file without them.
constexpr const char* kReplayVersion1Line = "vantorel-replay 1";

struct ReplayHeader {
    std::string build;
    unsigned long long seed = 0;
    plat::Platform platform = plat::Platform::Other;
    std::string mode;     // "window" or "headless"
    std::string language; // of the texts on screen, which the state holds
    std::string prefs;    // the preferences at the start, as JSON on one line
    std::string options;  // the command line, for people reading the file
};

struct ReplayLine {
    enum class Kind { Dt, Rest, Screen, Refresh, Touch, Shake, Focus, Quit, Read, Ad, Check, End };
    long long frame = 0;
    int lineNumber = 0;
    Kind kind = Kind::Quit;
    float dt = 0;               // Dt, Rest
    int width = 0, height = 0;  // Screen; Refresh uses width
    plat::TouchPhase phase = plat::TouchPhase::Began;
    plat::Vec3 world;           // Touch; Shake holds the acceleration here
    plat::Vec2 screen;
    bool flag = false;          // Focus, Read
    std::string source;         // Read
    plat::AdOutcome ad;
    uint64_t hash = 0;          // Check, End
};

std::string headerText(const ReplayHeader& h);
std::string lineText(const ReplayLine& l);

struct ReplayFile {
    ReplayHeader header;
    std::vector<ReplayLine> lines;
    bool ended = false;     // the recording closed with its end line
    std::string stoppedAt;  // why reading stopped before the end: empty when the file is whole
};

// Reads what can be read: a bad header fails (`error`); a damaged or cut
// line stops the reading there and says so in `stoppedAt`.
struct ParsedReplay {
    std::optional<ReplayFile> file;
    std::string error;
};
ParsedReplay readReplay(const std::string& path);

// The last frame the file holds every line of. A recording that did not
// close may have been stopped inside the frame of its last line, with that
// frame's later lines (an outside answer read, an advert event) never
// written: only the frames before it are whole.
long long lastWholeFrame(const ReplayFile& f);

std::string hashText(uint64_t hash);  // 16 hex digits
const char* platformName(plat::Platform p);
std::optional<plat::Platform> platformNamed(std::string_view name);

}  // namespace app
