// Cached shapes copied in bands (edges blended, solid middles filled) must
// land exactly as a whole copy of the same texture would.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/render/shape_cache.h"

namespace {

using plat::render::Affine;
using plat::render::Canvas;
using plat::render::ShapeCache;

constexpr int kW = 160, kH = 120;

// A software renderer over its own surface, on a striped ground so that
// every blend shows.
class Screen {
public:
    Screen()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        for (int x = 0; renderer_ && x < kW; x += 8) {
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

void roundedSquare(Canvas& c, const Affine& f, plat::Color32 col) {
    c.fillPolygon(plat::render::roundedPolygon(f, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, 0.12f),
                  col);
}
void ring(Canvas& c, const Affine& f, plat::Color32 col) { c.fillArc(f, {0, 0}, 0.5f, 0.3f, col); }

// Turned 45 degrees (a piece), upright (the board), and a ring, whose
// hole breaks the solid runs; opaque, translucent, half clipped away.
void drawAll(ShapeCache& cache, SDL_Renderer* r) {
    const Affine turned{{40, 40}, {28, 28}, {-28, 28}}, upright{{110, 60}, {70, 0}, {0, -90}};
    const Affine small{{60, 95}, {40, 0}, {0, -40}};
    cache.draw("square", turned, 40, 40, {230, 80, 60, 255}, roundedSquare);
    cache.draw("square", upright, 36, 46, {40, 50, 70, 255}, roundedSquare);
    cache.draw("square", turned, 40, 40, {255, 255, 255, 120}, roundedSquare);
    cache.draw("ring", small, 21, 21, {250, 210, 60, 255}, ring);
    const SDL_Rect clip{20, 10, 100, 70};
    SDL_RenderSetClipRect(r, &clip);
    cache.draw("square", upright, 36, 46, {90, 200, 120, 255}, roundedSquare);
    cache.draw("ring", small, 21, 21, {120, 130, 250, 200}, ring);
    SDL_RenderSetClipRect(r, nullptr);
}

TEST(ShapeCache, CopiesInBandsLandAsWholeCopies) {
    Screen whole, banded;
    ASSERT_TRUE(whole.renderer() && banded.renderer()) << SDL_GetError();
    {
        ShapeCache plain(whole.renderer(), false), split(banded.renderer(), true);
        drawAll(plain, whole.renderer());
        drawAll(split, banded.renderer());
    }
    const std::vector<uint32_t> a = whole.pixels(), b = banded.pixels();
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0);
    EXPECT_NE(a, Screen().pixels()) << "nothing was drawn";
}

}  // namespace
