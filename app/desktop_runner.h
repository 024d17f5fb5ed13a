#pragma once
#include <memory>

#include "app/options.h"
#include "platform/backend/sdl/sdl_backend.h"

namespace app {

// Plays in an SDL2 window; returns the process exit status.
int runDesktop(const Options& options);
// The game's window; null, with the reason on standard error (and the
// headless demo as `program` runs it), when there is no display, no font or
// no window to be had.
std::unique_ptr<plat::SdlBackend> openGameWindow(const std::string& program);

}  // namespace app
