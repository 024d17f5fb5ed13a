#include "platform/routine/scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/behaviour_walk.h"
#include "platform/scene/scene.h"

namespace plat::routines {

namespace {

// Float sums of frame times land a hair short of round waits; this much
// counts as arrived.
constexpr float kArrived = 1e-5f;

enum class Verdict { Wait, Resume, Drop };

// What a condition wait's condition says now, silently: no condition means
// ready, a throw ends the routine (`why` takes its message, if it has one).
Verdict evaluate(const WaitState& w, std::optional<std::string>& why) {
    if (!w.until) return Verdict::Resume;
    try {
        return w.until() ? Verdict::Resume : Verdict::Wait;
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
    }
    return Verdict::Drop;
}

Verdict checkCondition(Behaviour::RunningRoutine& rr) {
    std::optional<std::string> why;
    const Verdict v = evaluate(rr.routine.handle().promise().wait, why);
    if (v == Verdict::Drop)
        logLine("routine " + rr.name + " ended: its wait condition failed" + (why ? ": " + *why : ""));
    return v;
}

// Whether a condition wait would resume at the next frame. A condition that
// fails is left for the routine pass to log and end, so it is due too.
bool holdsNow(const Behaviour::RunningRoutine& rr) {
    std::optional<std::string> why;
    return evaluate(rr.routine.handle().promise().wait, why) != Verdict::Wait;
}

float gameSecondsUntilDue(const Behaviour::RunningRoutine& rr) {
    const WaitState& w = rr.routine.handle().promise().wait;
    switch (w.kind) {
        case WaitKind::Seconds: return std::max(w.seconds, 0.f);
        case WaitKind::Until: return holdsNow(rr) ? 0.f : std::numeric_limits<float>::infinity();
        default: return 0.f;
    }
}

// Each wait is looked at once per frame: a look pushes minFrame past it.
Verdict readyInRoutinePass(Behaviour::RunningRoutine& rr, float dt, long long f) {
    WaitState& w = rr.routine.handle().promise().wait;
    if (w.minFrame > f || w.kind == WaitKind::EndOfFrame) return Verdict::Wait;
    switch (w.kind) {
        case WaitKind::Seconds:
            w.minFrame = f + 1;
            w.seconds -= dt;
            return w.seconds <= kArrived ? Verdict::Resume : Verdict::Wait;
        case WaitKind::Until: {
            w.minFrame = f + 1;
            return checkCondition(rr);
        }
        default:
            return Verdict::Resume;
    }
}

Verdict readyAtEndOfFrame(Behaviour::RunningRoutine& rr, long long f) {
    const WaitState& w = rr.routine.handle().promise().wait;
    return w.kind == WaitKind::EndOfFrame && w.minFrame <= f ? Verdict::Resume : Verdict::Wait;
}

}  // namespace

struct Scheduler::PassScope {
    PassScope(Scheduler& s, Pass p) : s(s) { s.pass_ = p; }
    ~PassScope() { s.pass_ = Pass::Other; }
    Scheduler& s;
};

// Runs the ready routines of one behaviour. False when the owner is gone.
template <class Ready>
bool Scheduler::runBehaviour(ObjRef owner, Behaviour& b, Ready ready) {
    auto& list = b.routines();
    size_t i = 0;
    while (i < list.size()) {
        Behaviour::RunningRoutine* rr = list[i].get();
        const Verdict v = rr->routine.done() ? Verdict::Drop : ready(*rr);
        if (v == Verdict::Drop) {
            Routine gone = std::move(rr->routine);
            list.erase(list.begin() + long(i));
            continue;
        }
        if (v == Verdict::Wait) {
            ++i;
            continue;
        }
        resume(*rr);
        if (!owner.alive()) return false;
        // A stopAllRoutines inside the step empties the list: start over,
        // the routines already looked at this frame will not run twice.
        if (i >= list.size() || list[i].get() != rr) i = 0;
        else if (!rr->routine.done()) ++i;
    }
    return true;
}

template <class Ready>
void Scheduler::runScene(Ready ready) {
    withRoutines_.each(scene_, routineUsers_, [](Behaviour& b) { return !b.routines().empty(); },
                       [&](ObjRef owner, Behaviour& b) { return b.routines().empty() || runBehaviour(owner, b, ready); });
}

// A routine may start another at once from inside its own step, so the one
// running before is put back, and the frames retired meanwhile are kept
// until the outermost step has suspended.
void Scheduler::resume(Behaviour::RunningRoutine& rr) {
    void* const outer = running_;
    std::string outerName = std::move(runningName_);
    running_ = rr.routine.handle().address();
    runningName_ = rr.name;
    rr.routine.handle().promise().scheduler = this;
    rr.routine.handle().resume();
    running_ = outer;
    runningName_ = std::move(outerName);
    if (outer) return;
    std::vector<Routine> dead;
    dead.swap(retired_);
}

void Scheduler::retire(Routine&& r) {
    Routine dying = std::move(r);
    if (running_ && dying.handle() && dying.handle().address() == running_) retired_.push_back(std::move(dying));
}

void Scheduler::runRoutinePass(float gameDt) {
    PassScope scope(*this, Pass::Routines);
    runScene([gameDt, f = frame_](Behaviour::RunningRoutine& rr) { return readyInRoutinePass(rr, gameDt, f); });
}

void Scheduler::runEndOfFramePass() {
    PassScope scope(*this, Pass::EndOfFrame);
    runScene([f = frame_](Behaviour::RunningRoutine& rr) { return readyAtEndOfFrame(rr, f); });
}

float Scheduler::nextWait() const {
    float first = std::numeric_limits<float>::infinity();
    eachBehaviourInOrder(scene_, [&first](ObjRef, Behaviour& b) {
        for (const auto& rr : b.routines()) {
            if (!rr->routine.done()) first = std::min(first, gameSecondsUntilDue(*rr));
        }
        return true;
    });
    return first;
}

}  // namespace plat::routines
