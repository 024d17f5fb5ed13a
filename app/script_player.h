#pragma once
// Plays a script into the headless back end, frame by frame: touches in
// world coordinates become screen touches of the single finger, one touch
// event per frame; shakes, focus changes and the quit go out on their frame.
#include <deque>
#include <optional>

#include "app/script.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"

namespace app {

class ScriptPlayer {
public:
    ScriptPlayer(Script script, plat::HeadlessBackend& backend, plat::Engine& engine);

    // Hands the backend what is due in the frame that starts at `time`.
    void feed(double time);

private:
    struct Toque {
        plat::TouchPhase fase;
        plat::Vec3 mundo;
    };
    void apply(const ScriptEvent& e);
    void queueTap(const std::string& name);
    void sendTouch();

    Script script_;
    size_t next_ = 0;
    plat::HeadlessBackend& backend_;
    plat::Engine& engine_;
    std::deque<Toque> touches_;
    std::optional<plat::Vec3> held_;  // where the finger rests between its events
};

}  // namespace app
