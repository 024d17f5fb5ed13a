#pragma once
// Reading the preferences file: missing is empty, corrupt is moved aside.
#include <map>
#include <string>

namespace plat {

// Fills the maps from the file at `path`. A missing file leaves them empty;
// an unreadable one is logged; a corrupt one (bad JSON, wrong shape, wrong
// value types) is logged, renamed to PATH.corrupt-N and read as empty.
void loadPrefsFile(const std::string& path, std::map<std::string, int>& ints,
                   std::map<std::string, float>& floats, std::map<std::string, std::string>& texts);

}  // namespace plat
