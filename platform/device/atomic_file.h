#pragma once
// Crash-safe file replacement: after a crash at any instant the file holds
// either its old or its new content, never a torn or empty one.
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// What the path may name for its file to be replaced.
enum class AtPath {
    FollowLinks,      // a symbolic link's target is replaced, the link kept
    OnlyRegularFile,  // nothing but a regular file (or nothing) is replaced
};

// Writes a temporary file beside the file, syncs it, renames it over the
// file and syncs the folder; the file keeps its permission bits (a new one
// is private to the user). Returns an empty text on success; otherwise why
// it failed, with the old file untouched and the temporary file removed.
// Anything at the path that is not a regular file (a folder, a device, a
// pipe) is never replaced.
std::string replaceFileAtomically(const std::string& path, std::string_view bytes,
                                  AtPath at = AtPath::FollowLinks);

// Removes the temporary files a replacement of `path` killed half-way left
// beside it; returns how many.
int removeLeftoverTemporaries(const std::string& path);

// `path` with its symbolic links followed to the file they name (which may
// not exist yet); `path` itself when it is no link.
std::string followLinks(const std::string& path);

// Runs after every successful replacement, on the thread that made it: where
// the file system itself lives in memory (the browser) this is where it is
// copied to lasting storage. Set once, before the first write.
void setAfterReplace(std::function<void(const std::string& path)> hook);

}  // namespace plat
