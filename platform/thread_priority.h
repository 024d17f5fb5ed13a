#pragma once
// Work a worker does ahead of need (sounds made at start-up) should not
// take the CPU from the game thread's first frames on a machine with few
// cores.

namespace plat {

// The calling thread runs below normal priority from now on; where threads
// have no priorities of their own, nothing changes.
void lowerThisThreadsPriority();

}  // namespace plat
