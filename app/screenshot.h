#pragma once
#include <string>

#include "platform/engine.h"

namespace app {

// Renders the current scene in software and writes it as PNG; false on failure.
bool writeScreenshot(plat::Engine& engine, const std::string& path);
// Encodes an image (a window's frame, say) as PNG and writes it; false on failure.
bool writePng(plat::Device& device, const plat::RgbImage& image, const std::string& path);

}  // namespace app
