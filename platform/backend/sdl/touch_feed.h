#pragma once
// One touch per frame from mouse events and from program-made touches (the
// built-in player, keyboard shortcuts). Whichever of the two starts a touch
// first keeps the single finger until it lifts; the other's input meanwhile
// is dropped, so the two never interleave.
#include <deque>
#include <optional>

#include "platform/input/input.h"

namespace plat {

class TouchFeed {
public:
    // Mouse events, in game screen pixels (origin bottom-left).
    void press(Vec2 p);
    void release(Vec2 p);
    void motion(Vec2 p);
    // Ends a held mouse touch where it is (focus lost while pressed).
    void letGo();

    void inject(TouchPhase phase, Vec2 p);
    bool programBusy() const { return !injected_.empty() || programHeld_; }

    std::optional<Touch> next();  // this frame's touch, if any

private:
    std::optional<Touch> nextMouse();
    std::deque<Touch> mouse_, injected_;
    bool mouseDown_ = false;
    Vec2 mousePos_, lastSent_;
    bool programHeld_ = false;
};

}  // namespace plat
