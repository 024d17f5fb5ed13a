#pragma once
#include <string>

#include "platform/engine.h"

namespace app {

// Renders the current scene in software and writes it as PNG; false on failure.
bool writeScreenshot(plat::Engine& engine, const std::string& path);

}  // namespace app
