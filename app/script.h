#pragma once
// Scripted input of headless runs: one event per line, "<time s> <event>
// [args]", events down/move/up X Y (world coordinates of the single
// touch), tap NAME, shake AX AY AZ (g), focus 0|1 and quit; "#" starts a
// comment.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace app {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Tap, Shake, Focus, Quit };
    double time = 0;
    Kind kind = Kind::Quit;
    plat::Vec3 values;  // X Y of touches, AX AY AZ of a shake, the flag of focus in x
    std::string name;   // tap
    int line = 0;
};

struct Script {
    std::vector<ScriptEvent> events;  // by time; lines with equal times keep their order
    double endTime() const;           // time of the last event, 0 when empty
};

// A script, or an error "FILE:LINE: reason" for the first malformed line.
struct ParsedScript {
    std::optional<Script> script;
    std::string error;
};
ParsedScript parseScript(std::string_view text, const std::string& fileName);
ParsedScript loadScript(const std::string& path);

}  // namespace app
