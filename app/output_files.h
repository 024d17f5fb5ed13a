#pragma once
// The files a run writes (--state-out, --screenshot, --record) replace only a
// regular file, or are new: never a link, a device, a pipe or a folder, and
// never a file the run reads or writes otherwise (its preferences, its script,
// the replay it plays, another output).
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

// A file named on the command line: the option (or role) that names it, and its path.
struct NamedFile {
    std::string name;
    std::string path;
};

// Why one of `outputs` may not be written; empty when all may. `inputs` are
// the run's other files, which no output may be.
std::string refusedOutputs(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs);

// The same for a game run: its three outputs against its --prefs and --script.
std::string refusedOutputs(const Options& o);

// Replaces `path` atomically with `bytes`; false (logged) when it may not or could not.
bool writeOutputFile(const std::string& path, const std::string& bytes);

}  // namespace app
