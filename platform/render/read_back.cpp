/*
 * Copies a rectangle of the current render target into tightly packed RGB bytes.
 */
#include "platform/render/read_back.h"

namespace plat::render {

RgbImage readBack(SDL_Renderer* renderer, const SDL_Rect& area) {
    RgbImage img;
    if (area.w <= 0 || area.h <= 0) return img;
    img.width = area.w;
    img.height = area.h;
    // Widened before multiplying, so a large area cannot overflow int.
    img.pixels.resize(size_t(area.w) * size_t(area.h) * 3);
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB24, img.pixels.data(), area.w * 3) != 0) return {};
    return img;
}

}  // namespace plat::render
