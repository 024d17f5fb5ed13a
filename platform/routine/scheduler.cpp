#include "platform/routine/scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>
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

struct SchedulerState {
    long long frame = 0;
    Pass pass = Pass::Other;
    void* running = nullptr;  // frame address of the routine being resumed
    std::string runningName;
    std::vector<Routine> retired;  // frames kept until the running one suspends
};

SchedulerState& state() {
    static SchedulerState s;
    return s;
}

enum class Verdict { Wait, Resume, Drop };

struct PassScope {
    explicit PassScope(Pass p) { state().pass = p; }
    ~PassScope() { state().pass = Pass::Other; }
};

Verdict checkCondition(Behaviour::RunningRoutine& rr) {
    WaitState& w = rr.routine.handle().promise().wait;
    if (!w.until) return Verdict::Resume;
    try {
        return w.until() ? Verdict::Resume : Verdict::Wait;
    } catch (const std::exception& e) {
        logLine("routine " + rr.name + " ended: its wait condition failed: " + e.what());
    } catch (...) {
        logLine("routine " + rr.name + " ended: its wait condition failed");
    }
    return Verdict::Drop;
}

// Each wait is looked at once per frame: a look pushes minFrame past it.
Verdict readyInRoutinePass(Behaviour::RunningRoutine& rr, float dt) {
    WaitState& w = rr.routine.handle().promise().wait;
    const long long f = state().frame;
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

Verdict readyAtEndOfFrame(Behaviour::RunningRoutine& rr) {
    const WaitState& w = rr.routine.handle().promise().wait;
    return w.kind == WaitKind::EndOfFrame && w.minFrame <= state().frame ? Verdict::Resume : Verdict::Wait;
}


// Runs the ready routines of one behaviour. False when the owner is gone.
template <class Ready>
bool runBehaviour(ObjRef owner, Behaviour& b, Ready ready) {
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

// Most behaviours run no routine: those cost a look at an empty list.
template <class Ready>
void runScene(Scene& scene, Ready ready) {
    eachBehaviourInOrder(scene, [&](ObjRef owner, Behaviour& b) {
        return b.routines().empty() || runBehaviour(owner, b, ready);
    });
}

}  // namespace

// A routine may start another at once from inside its own step, so the one
// running before is put back, and the frames retired meanwhile are kept
// until the outermost step has suspended.
void resume(Behaviour::RunningRoutine& rr) {
    SchedulerState& s = state();
    void* const outer = s.running;
    std::string outerName = std::move(s.runningName);
    s.running = rr.routine.handle().address();
    s.runningName = rr.name;
    rr.routine.handle().resume();
    s.running = outer;
    s.runningName = std::move(outerName);
    if (outer) return;
    std::vector<Routine> dead;
    dead.swap(s.retired);
}

long long currentFrame() { return state().frame; }
Pass currentPass() { return state().pass; }
void setFrame(long long frame) { state().frame = frame; }
const std::string& runningName() { return state().runningName; }

long long firstStepFrame() { return state().frame + (state().pass == Pass::Routines ? 1 : 0); }

void retire(Routine&& r) {
    SchedulerState& s = state();
    Routine dying = std::move(r);
    if (s.running && dying.handle() && dying.handle().address() == s.running) s.retired.push_back(std::move(dying));
}

void runRoutinePass(Scene& scene, float gameDt) {
    PassScope scope(Pass::Routines);
    runScene(scene, [gameDt](Behaviour::RunningRoutine& rr) { return readyInRoutinePass(rr, gameDt); });
}

void runEndOfFramePass(Scene& scene) {
    PassScope scope(Pass::EndOfFrame);
    runScene(scene, [](Behaviour::RunningRoutine& rr) { return readyAtEndOfFrame(rr); });
}

float nextWait(Scene& scene) {
    float first = std::numeric_limits<float>::infinity();
    eachBehaviourInOrder(scene, [&first](ObjRef, Behaviour& b) {
        for (const auto& rr : b.routines()) {
            if (rr->routine.done()) continue;
            const WaitState& w = rr->routine.handle().promise().wait;
            const float wait = w.kind == WaitKind::Seconds ? std::max(w.seconds, 0.f)
                               : w.kind == WaitKind::Until ? kPollEvery
                                                           : 0.f;
            first = std::min(first, wait);
        }
        return true;
    });
    return first;
}

}  // namespace plat::routines
