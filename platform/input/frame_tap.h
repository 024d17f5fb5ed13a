#pragma once
// The one place where a frame's input enters the game thread: the touches
// and the accelerometer the back end and the adverts left to the game, and
// the focus and quit events due. A tap sees them before any behaviour does,
// so it may keep them (a recording) or replace them (a replay).
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace plat {

struct AppEvent {
    enum class Kind { Focus, Quit };
    Kind kind = Kind::Quit;
    bool focused = false;  // Focus only
};

class FrameTap {
public:
    virtual ~FrameTap() = default;
    // Called once per frame, after the back end and the adverts have read
    // their input and before the posted tasks and the events are delivered.
    virtual void onFrameInput(Input& input, std::vector<AppEvent>& events) = 0;
    // An answer from outside the game's clock (a time check's verdict, the
    // internet) as the game reads it; returns what the game gets: a
    // recording keeps it, a replay gives the recorded one back.
    virtual bool onOutsideAnswer(std::string_view source, bool answer) {
        (void)source;
        return answer;
    }
};

}  // namespace plat
