#pragma once
// Engine side of the routines: which frame and pass is running, resuming
// routines safely, and the two per-frame passes over the scene.
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/behaviour.h"

namespace plat {

class Scene;

namespace routines {

enum class Pass { Other, Routines, EndOfFrame };

long long currentFrame();
Pass currentPass();
void setFrame(long long frame);
// Name of the routine being resumed, for its failure log line.
const std::string& runningName();

// Frame from which a routine started now may take its first step.
long long firstStepFrame();

// Drops a routine. The frame of the routine that is running right now is kept
// until it suspends, so a routine may stop or destroy its own owner.
void retire(Routine&& r);

// Runs the routine's next step now, on any pass.
void resume(Behaviour::RunningRoutine& rr);

// Resumes all routines whose wait has ended, in scene order.
void runRoutinePass(Scene& scene, float gameDt);
// Resumes the routines waiting for the end of the frame.
void runEndOfFramePass(Scene& scene);

// Game seconds until the first routine would resume: 0 when one waits for a
// frame, kPollEvery when one waits on a condition (checked only by looking),
// infinity when none waits.
constexpr float kPollEvery = 0.1f;
float nextWait(Scene& scene);

}  // namespace routines
}  // namespace plat
