/*
 * Encodes an RGB image to PNG in memory with libpng's simplified interface, in two passes: one for
 * the size, one for the bytes.
 */
#include <png.h>

#include "platform/device/device.h"
#include "platform/log.h"

namespace plat {

std::vector<uint8_t> encodePng(const RgbImage& img) {
    // The factors are widened before multiplying so that the product does not overflow int; a 2x2
    // image needs 12 bytes.
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() != size_t(img.width) * size_t(img.height) * 3) {
        logLine("png: image of " + std::to_string(img.width) + "x" + std::to_string(img.height) + " with " +
                std::to_string(img.pixels.size()) + " bytes is not 24-bit RGB");
        return {};
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(img.width);
    image.height = png_uint_32(img.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, img.pixels.data(), 0, nullptr)) {
        std::vector<uint8_t> out(size);
        if (png_image_write_to_memory(&image, out.data(), &size, 0, img.pixels.data(), 0, nullptr)) {
            // The second pass reports the bytes it really wrote.
            out.resize(size);
            return out;
        }
    }
    // Reached when either pass fails; libpng leaves the reason in the image's message.
    logLine(std::string("png: encoding failed: ") + image.message);
    return {};
}

}  // namespace plat
