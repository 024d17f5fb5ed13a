#pragma once
// A folder made new for one run. A name built from the process id alone
// can be met again: a killed run leaves its folder behind, and a later
// process that gets the same id would start on the files in it (a saved
// game, preferences) as if they were its own.
#include <filesystem>
#include <string>

namespace plat {

// Creates a folder named `prefix` plus a unique suffix in the system's
// temporary folder. Returns an empty path, after one log line, when none
// can be made.
std::filesystem::path makeFreshFolder(const std::string& prefix);

}  // namespace plat
