#pragma once
// Engine side of the routines: which frame and pass is running, resuming
// routines safely, and the two per-frame passes over the scene. Each scene
// has one (Scene::routines()).
#include <string>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/behaviour_walk.h"

namespace plat {

class Scene;

namespace routines {

enum class Pass { Other, Routines, EndOfFrame };

class Scheduler {
public:
    explicit Scheduler(Scene& scene) : scene_(scene) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    long long currentFrame() const { return frame_; }
    Pass currentPass() const { return pass_; }
    void setFrame(long long frame) { frame_ = frame; }
    // Name of the routine being resumed, for its failure log line.
    const std::string& runningName() const { return runningName_; }

    // Frame from which a routine started now may take its first step.
    long long firstStepFrame() const { return frame_ + (pass_ == Pass::Routines ? 1 : 0); }

    // Drops a routine. The frame of the routine that is running right now is
    // kept until it suspends, so a routine may stop or destroy its own owner.
    void retire(Routine&& r);

    // A behaviour that ran no routine has started one: the passes look at it.
    void routinesBegan() { ++routineUsers_; }

    // Runs the routine's next step now, on any pass.
    void resume(Behaviour::RunningRoutine& rr);

    // Resumes all routines whose wait has ended, in scene order.
    void runRoutinePass(float gameDt);
    // Resumes the routines waiting for the end of the frame.
    void runEndOfFramePass();

    // Game seconds until the first routine would resume: 0 when one waits
    // for a frame or on a condition that holds now, infinity when none
    // waits on time. A condition that does not hold sets no time: it can
    // only come true in a frame, or from a thread that wakes the loop.
    float nextWait() const;

private:
    struct PassScope;
    template <class Ready>
    bool runBehaviour(ObjRef owner, Behaviour& b, Ready ready);
    template <class Ready>
    void runScene(Ready ready);

    Scene& scene_;
    long long frame_ = 0;
    Pass pass_ = Pass::Other;
    void* running_ = nullptr;  // frame address of the routine being resumed
    std::string runningName_;
    std::vector<Routine> retired_;  // frames kept until the running one suspends
    BehaviourRoster withRoutines_;  // the behaviours that run routines
    uint64_t routineUsers_ = 0;     // grows when a behaviour starts its first routine
};

}  // namespace routines
}  // namespace plat
