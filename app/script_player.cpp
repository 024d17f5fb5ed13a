/*
 * Applies the script events that have come due and passes them to the headless back end. Shakes,
 * focus changes and quits go out at once, while touches wait in a queue that gives up one per
 * feed, so a tap spans two frames. feed is meant to run once per frame with times that do not go
 * back, as next_ only moves forward.
 */
#include "app/script_player.h"

#include <cmath>

#include "app/scene_lookup.h"
#include "platform/log.h"

namespace app {
namespace {

// A frame starting at `time` takes the events due up to its start.
constexpr double kFolga = 1e-9;

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, plat::HeadlessBackend& backend, plat::Engine& engine)
    : script_(std::move(script)), backend_(backend), engine_(engine) {}

void ScriptPlayer::feed(double time) {
    while (next_ < script_.events.size() && script_.events[next_].time <= time + kFolga) apply(script_.events[next_++]);
    sendTouch();
}

void ScriptPlayer::apply(const ScriptEvent& e) {
    using Kind = ScriptEvent::Kind;
    const plat::Vec3 onde{e.values.x, e.values.y, 0};
    switch (e.kind) {
        case Kind::Down: touches_.push_back({plat::TouchPhase::Began, onde}); break;
        case Kind::Move: touches_.push_back({plat::TouchPhase::Moved, onde}); break;
        case Kind::Up: touches_.push_back({plat::TouchPhase::Ended, onde}); break;
        case Kind::Tap: queueTap(e.name); break;
        case Kind::Shake: backend_.setAcceleration(e.values); break;
        case Kind::Focus: backend_.sendFocus(e.values.x != 0); break;
        case Kind::Quit: backend_.sendQuit(); break;
    }
}

void ScriptPlayer::queueTap(const std::string& name) {
    // The name is looked up when the tap comes due, so the object may have appeared during the
    // run.
    const std::optional<plat::Vec3> centre = touchCentre(engine_.scene(), name);
    if (!centre) {
        plat::logLine("script: no object named '" + name + "' to tap");
        return;
    }
    touches_.push_back({plat::TouchPhase::Began, *centre});
    touches_.push_back({plat::TouchPhase::Ended, *centre});
}

// One touch event per frame; between its events a held finger stays put.
void ScriptPlayer::sendTouch() {
    if (touches_.empty()) {
        // The held point is kept in world coordinates and converted again for each frame.
        if (held_) backend_.touch(plat::TouchPhase::Stationary, engine_.worldToScreen(*held_));
        return;
    }
    const Toque t = touches_.front();
    // Three touches due together leave over three feeds, so later ones reach the game after their
    // scripted time.
    touches_.pop_front();
    backend_.touch(t.fase, engine_.worldToScreen(t.mundo));
    if (t.fase == plat::TouchPhase::Ended)
        held_.reset();
    else
        held_ = t.mundo;
}

}  // namespace app
