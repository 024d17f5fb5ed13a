#pragma once
// Crash-safe file replacement off the calling thread: the game saves every
// turn, and syncing a file to storage can take longer than a frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace plat {

// Queues an atomic replacement of `path` (see replaceFileAtomically) with the
// text `make` returns, made on the writer thread so the caller pays only for
// what it captures. A write queued for the same path and not yet started is
// superseded by this one.
void replaceFileInBackground(std::string path, std::function<std::string()> make);

// Waits until no write for `path` is queued or running; false when the last
// one failed (backgroundWriteAfter says why). True when none was ever queued.
bool finishBackgroundWrites(const std::string& path);

// The outcome of a finished background write.
struct WriteResult {
    uint64_t number = 0;  // grows with every write that finishes, of any path
    std::string error;    // empty when the file was written
};

// The last finished write of `path` when its number is above `seen`; never waits.
std::optional<WriteResult> backgroundWriteAfter(const std::string& path, uint64_t seen);

}  // namespace plat
