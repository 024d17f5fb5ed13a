#pragma once
#include "app/options.h"

namespace app {

// Plays in an SDL2 window; returns the process exit status.
int runDesktop(const Options& options);

}  // namespace app
