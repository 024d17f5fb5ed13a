#pragma once
#include <functional>
#include <string>

#include "platform/engine.h"

namespace app {

// Renders the current scene in software and writes it as PNG; false on failure.
bool writeScreenshot(plat::Engine& engine, const std::string& path);
// Encodes an image (a window's frame, say) as PNG and writes it; false on failure.
bool writePng(plat::Device& device, const plat::RgbImage& image, const std::string& path);
// Screen captures of a run without a window: the scene of the engine that
// runs on `backend`, rendered in software at its screen size.
std::function<plat::RgbImage()> offscreenCapture(const plat::Backend& backend);

}  // namespace app
