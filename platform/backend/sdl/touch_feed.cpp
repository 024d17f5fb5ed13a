/*
 * Queues presses and lifts and hands out one touch per call of next(), so a click that begins and
 * ends between two calls still yields Began, then Ended.
 */
#include "platform/backend/sdl/touch_feed.h"

namespace plat {

void TouchFeed::press(Vec2 p) {
    if (programBusy() || mouseDown_) return;
    mouseDown_ = true;
    mousePos_ = p;
    mouse_.push_back({TouchPhase::Began, p});
}

void TouchFeed::release(Vec2 p) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    mousePos_ = p;
    mouse_.push_back({TouchPhase::Ended, p});
}

void TouchFeed::motion(Vec2 p) { mousePos_ = p; }

void TouchFeed::letGo() { release(mousePos_); }

void TouchFeed::inject(TouchPhase phase, Vec2 p) {
    if (mouseDown_ || !mouse_.empty()) return;  // the person at the mouse goes first
    injected_.push_back({phase, p});
}

std::optional<Touch> TouchFeed::next() {
    if (!injected_.empty()) {
        Touch t = injected_.front();
        injected_.pop_front();
        // The hold outlasts the queue: after an injected Began, next() returns nothing until more
        // is injected, and mouse presses are dropped until Ended or Canceled is handed out.
        programHeld_ = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        return t;
    }
    if (programHeld_) return std::nullopt;
    return nextMouse();
}

std::optional<Touch> TouchFeed::nextMouse() {
    if (!mouse_.empty()) {
        Touch t = mouse_.front();
        mouse_.pop_front();
        lastSent_ = t.position;
        return t;
    }
    if (!mouseDown_) return std::nullopt;
    // Compared with the last position handed out, so moving away and back between two calls counts
    // as Stationary.
    bool moved = mousePos_.x != lastSent_.x || mousePos_.y != lastSent_.y;
    lastSent_ = mousePos_;
    return Touch{moved ? TouchPhase::Moved : TouchPhase::Stationary, mousePos_};
}

}  // namespace plat
