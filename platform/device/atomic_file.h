#pragma once
// Crash-safe file replacement: after a crash at any instant the file holds
// either its old or its new content, never a torn or empty one.
#include <string>
#include <string_view>

namespace plat {

// Writes a temporary file in the same folder, syncs it, renames it over
// `path` and syncs the folder. On failure returns false, logs one line,
// leaves the old file untouched and removes the temporary file.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace plat
