#pragma once
// Reads an area of what a renderer has drawn back as 24-bit RGB.
#include <SDL2/SDL.h>

#include "platform/device/device.h"

namespace plat::render {

// The area's pixels, rows top to bottom; empty when the area is empty or the read fails.
RgbImage readBack(SDL_Renderer* renderer, const SDL_Rect& area);

}  // namespace plat::render
