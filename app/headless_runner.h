#pragma once
// `vantorel --headless`: the real game without a window, frames of 1/60 s
// as fast as the machine allows, driven by an optional script.
#include "app/options.h"

namespace app {

// Returns the process exit status: 0 after a normal run, 2 when the script
// cannot be read or parsed (nothing is run then).
int runHeadless(const Options& options);

}  // namespace app
