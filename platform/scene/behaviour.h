#pragma once
// The game's components: start-up, frame step, contact-enter, focus, quit,
// and the routines they own.
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace plat {

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled(o.enabled) {}  // routines are never copied
    ~Behaviour() override;

    bool enabled = true;
    Behaviour* asBehaviour() override { return this; }

    virtual void start() {}
    // The frame step. One a behaviour does not override marks it as having
    // none, so the frame loop stops calling it.
    virtual void update() { frameStep_ = false; }
    virtual void onContactEnter(const Contact2D&) {}
    virtual void onFocus(bool) {}
    virtual void onQuit() {}

    // Starts a routine owned by this behaviour. The first step runs on the
    // next routine pass, never inside this call.
    void startRoutine(Routine r, std::string name);
    // Starts a routine whose first step runs inside this call, up to its
    // first wait, for a caller that goes on with what that step decided.
    void startRoutineNow(Routine r, std::string name);
    void stopAllRoutines();
    int routineCount() const;
    std::vector<std::string> routineNames() const;

    // Engine use.
    struct RunningRoutine {
        Routine routine;
        std::string name;
    };
    std::vector<std::unique_ptr<RunningRoutine>>& routines() { return routines_; }
    bool started = false;
    bool hasFrameStep() const { return frameStep_; }

private:
    bool frameStep_ = true;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
};

template <class Derived>
using BehaviourOf = ComponentOf<Derived, Behaviour>;

}  // namespace plat
