#include "platform/routine/routine.h"

#include <exception>
#include <string>

#include "platform/log.h"
#include "platform/routine/scheduler.h"

namespace plat {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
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
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    logLine("routine " + routines::runningName() + " ended by an exception: " + what);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::Seconds;
    w.seconds = seconds > 0 ? seconds : 0;  // negative or NaN: the next frame
    w.minFrame = routines::currentFrame() + 1;
    w.until = nullptr;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::NextFrame;
    w.minFrame = routines::currentFrame() + 1;
    w.until = nullptr;
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::EndOfFrame;
    const bool pastThisFrame = routines::currentPass() == routines::Pass::EndOfFrame;
    w.minFrame = routines::currentFrame() + (pastThisFrame ? 1 : 0);
    w.until = nullptr;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = WaitKind::Until;
    w.minFrame = routines::currentFrame() + 1;
    w.until = condition;
}

}  // namespace plat
