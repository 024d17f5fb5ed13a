/*
 * Waits resume nothing themselves: each records in its promise what it waits for and the first
 * frame it may resume, and the scheduler's passes read that. A Routine owns its coroutine frame
 * and destroys it.
 */
#include "platform/routine/routine.h"

#include <exception>
#include <string>

#include "platform/log.h"
#include "platform/routine/scheduler.h"

namespace plat {

namespace {
long long frameOf(Routine::Handle h) {
    const routines::Scheduler* s = h.promise().scheduler;
    return s ? s->currentFrame() : 0;
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // Emptied so that the frame is not destroyed twice.
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrown only to read its message; returning normally takes the coroutine to its final
        // suspend, where done() is true.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string name = scheduler ? scheduler->runningName() : std::string("(not running)");
    logLine("routine " + name + " ended by an exception: " + what);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::Seconds;
    w.seconds = seconds > 0 ? seconds : 0;  // negative or NaN: the next frame
    w.minFrame = frameOf(h) + 1;
    // Releases what an earlier condition captured.
    w.until = nullptr;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::NextFrame;
    w.minFrame = frameOf(h) + 1;
    w.until = nullptr;
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::EndOfFrame;
    const routines::Scheduler* s = h.promise().scheduler;
    // Waiting from within the end-of-frame pass of frame 7 gives 8, or a restarted walk of the
    // list could resume it twice; from the routine pass it stays 7.
    const bool pastThisFrame = s && s->currentPass() == routines::Pass::EndOfFrame;
    w.minFrame = frameOf(h) + (pastThisFrame ? 1 : 0);
    w.until = nullptr;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = WaitKind::Until;
    w.minFrame = frameOf(h) + 1;
    w.until = condition;
}

}  // namespace plat
