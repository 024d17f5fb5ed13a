/*
 * Renders the scene in software through the main camera and writes images as PNG through the
 * engine's device.
 */
#include "app/screenshot.h"

#include "platform/log.h"
#include "platform/render/offscreen.h"

namespace app {
namespace {

// Portrait 9:16, the size of a small phone screen.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

}  // namespace

bool writeScreenshot(plat::Engine& engine, const std::string& path) {
    return writePng(engine.device(), plat::renderOffscreen(engine.scene(), engine.mainCamera(), kWidth, kHeight),
                    path);
}

std::function<plat::RgbImage()> offscreenCapture(const plat::Backend& backend) {
    // The lambda holds a reference, so the back end must outlive it. Engine and size are fetched
    // on each call, so a resize shows in the next capture.
    return [&backend] {
        plat::Engine& e = backend.engine();
        return plat::renderOffscreen(e.scene(), e.mainCamera(), e.backend().screenWidth(), e.backend().screenHeight());
    };
}

bool writePng(plat::Device& device, const plat::RgbImage& image, const std::string& path) {
    // An image without pixels skips the encoder and takes the same failure path as an empty
    // encoding.
    std::vector<uint8_t> png = image.pixels.empty() ? std::vector<uint8_t>{} : plat::encodePng(image);
    if (png.empty()) {
        plat::logLine("screenshot: the frame could not be rendered or encoded; nothing written to " + path);
        return false;
    }
    if (!device.writeFile(path, png)) {
        plat::logLine("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace app
