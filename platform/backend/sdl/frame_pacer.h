#pragma once
// Holds a loop to a target frame rate by sleeping until each frame's slot.
// A loop that falls behind by more than a frame starts counting afresh
// instead of racing to catch up. Asked to, it waits on SDL's event queue
// instead of sleeping, so that input ends the wait at once.
#include <cstdint>

namespace plat {

class FramePacer {
public:
    // Sleeps until the next frame is due; returns the real seconds since
    // the previous call (the frame time to simulate).
    double wait(int targetFps, bool wakeOnEvent = false);
    // Waits on SDL's event queue for at most `seconds` (infinity: until an
    // event); returns the real seconds since the previous call, and the
    // next wait counts from here.
    double rest(double seconds);

private:
    uint64_t last_ = 0;  // performance counter at the previous return
    uint64_t due_ = 0;   // counter value at which the next frame is due
};

}  // namespace plat
