#pragma once
// The files a run writes (--state-out, --screenshot, --record) replace only a
// regular file, or are new: never a link, a device, a pipe or a folder.
#include <string>

#include "app/options.h"

namespace app {

// Why an output file named by the options may not be written; empty when all may.
std::string refusedOutputs(const Options& o);

// Replaces `path` atomically with `bytes`; false (logged) when it may not or could not.
bool writeOutputFile(const std::string& path, const std::string& bytes);

}  // namespace app
