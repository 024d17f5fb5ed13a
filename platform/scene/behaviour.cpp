#include "platform/scene/behaviour.h"

#include "platform/log.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene.h"

namespace plat {

namespace {
// A routine with nothing to run, or on a behaviour no object holds (no
// scene to run it), is refused with one line.
bool refused(const Behaviour& b, const Routine& r, const std::string& name) {
    if (r.done()) logLine("routine " + name + " has nothing to run");
    else if (!b.attached()) logLine("routine " + name + " started on a behaviour that no object holds");
    return r.done() || !b.attached();
}
}  // namespace

Behaviour::~Behaviour() { stopAllRoutines(); }

void Behaviour::startRoutine(Routine r, std::string name) {
    if (refused(*this, r, name)) return;
    WaitState& w = r.handle().promise().wait;
    w = WaitState{};
    w.minFrame = scene().routines().firstStepFrame();
    if (routines_.empty()) scene().routines().routinesBegan();
    routines_.push_back(std::make_unique<RunningRoutine>(RunningRoutine{std::move(r), std::move(name)}));
}

void Behaviour::startRoutineNow(Routine r, std::string name) {
    if (refused(*this, r, name)) return;
    auto rr = std::make_unique<RunningRoutine>(RunningRoutine{std::move(r), std::move(name)});
    const ObjRef owner = objRef();
    scene().routines().resume(*rr);
    // The step may have destroyed its owner; its frame then goes with `rr`.
    if (!owner.alive() || rr->routine.done()) return;
    if (routines_.empty()) scene().routines().routinesBegan();
    routines_.push_back(std::move(rr));
}

void Behaviour::stopAllRoutines() {
    std::vector<std::unique_ptr<RunningRoutine>> dying;
    dying.swap(routines_);
    // A behaviour never attached has never run a routine.
    if (!attached()) return;
    for (auto& rr : dying) scene().routines().retire(std::move(rr->routine));
}

int Behaviour::routineCount() const {
    int n = 0;
    for (auto& rr : routines_)
        if (!rr->routine.done()) ++n;
    return n;
}

std::vector<std::string> Behaviour::routineNames() const {
    std::vector<std::string> names;
    for (auto& rr : routines_)
        if (!rr->routine.done()) names.push_back(rr->name);
    return names;
}

}  // namespace plat
