/*
 * Queues scripted input between frames and hands it to the engine at the next poll, which empties
 * the queues so that nothing repeats a frame later. Drawing only counts the frame and runs the
 * hook, if one is set.
 */
#include "platform/backend/headless/headless_backend.h"

#include "platform/log.h"

namespace plat {

void HeadlessBackend::pollInput(Input& input) {
    // Touches keep their queued order, so a press and release queued together both arrive in one
    // frame.
    for (const ScriptedTouch& t : touches_) {
        const Vec2 screen = t.world ? engine().worldToScreen(t.at) : t.at.xy();
        input.touches.push_back({t.phase, screen});
    }
    touches_.clear();
    input.acceleration = acceleration_.value_or(Vec3{0, -1, 0});
    acceleration_.reset();
    for (bool f : focus_) engine().postFocus(f);
    focus_.clear();
    if (quit_) engine().postQuit();
    quit_ = false;
}

void HeadlessBackend::draw(Scene& scene) {
    ++framesDrawn_;
    if (drawHook) drawHook(scene);
}

void HeadlessBackend::setScreenSize(int w, int h) {
    // A refused size leaves the previous one standing, so both dimensions stay positive.
    if (w <= 0 || h <= 0) {
        logLine("headless: screen size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
        return;
    }
    width_ = w;
    height_ = h;
}

void HeadlessBackend::touch(TouchPhase phase, Vec2 screen) { touches_.push_back({phase, {screen.x, screen.y, 0}, false}); }
void HeadlessBackend::touchWorld(TouchPhase phase, Vec3 world) { touches_.push_back({phase, world, true}); }
void HeadlessBackend::setAcceleration(Vec3 g) { acceleration_ = g; }
void HeadlessBackend::sendFocus(bool focused) { focus_.push_back(focused); }
void HeadlessBackend::sendQuit() { quit_ = true; }

}  // namespace plat
