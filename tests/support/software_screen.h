#pragma once
// A software renderer over its own surface, for tests that compare what
// drawing calls leave in memory.
#include <SDL2/SDL.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace vantorel::test {

constexpr int kW = 160, kH = 120;

// The largest difference between two ARGB pixels in any colour channel,
// and in alpha too when `alpha`.
inline int channelGap(uint32_t a, uint32_t b, bool alpha = true) {
    int gap = 0;
    for (int shift = 0; shift < (alpha ? 32 : 24); shift += 8) {
        const int d = int(a >> shift & 255) - int(b >> shift & 255);
        gap = std::max(gap, d < 0 ? -d : d);
    }
    return gap;
}

// On a striped ground, so that every blend shows.
class Screen {
public:
    explicit Screen(bool striped = true)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        for (int x = 0; renderer_ && striped && x < kW; x += 8) {
            const SDL_Rect stripe{x, 0, 8, kH};
            SDL_SetRenderDrawColor(renderer_, Uint8(x * 3), Uint8(200 - x), 90, 255);
            SDL_RenderFillRect(renderer_, &stripe);
        }
    }
    ~Screen() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    std::vector<uint32_t> pixels() const {
        SDL_RenderFlush(renderer_);
        std::vector<uint32_t> px(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            std::memcpy(&px[size_t(y) * kW], static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch, kW * 4);
        return px;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

}  // namespace vantorel::test
