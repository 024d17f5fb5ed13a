// Cached shapes: copies baked in their colour and cut in bands (edges
// blended, solid middles copied plainly) land as whole copies tinted on the way do,
// within the blends' rounding; slanted edges stay smooth at every sub-pixel
// size; a shared texture is never stretched; shapes prepared together on
// workers land as those made one at a time.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/render/shape_cache.h"
#include "support/software_screen.h"

namespace {

using plat::render::Affine;
using plat::render::Canvas;
using plat::render::ShapeCache;
using vantorel::test::kH;
using vantorel::test::kW;
using vantorel::test::Screen;

std::atomic<int> paints{0};  // shapes drawn for the cache, on any thread

void roundedSquare(Canvas& c, const Affine& f, plat::Color32 col) {
    ++paints;
    c.fillPolygon(plat::render::roundedPolygon(f, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, 0.12f),
                  col);
}
void ring(Canvas& c, const Affine& f, plat::Color32 col) {
    ++paints;
    c.fillArc(f, {0, 0}, 0.5f, 0.3f, col);
}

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

TEST(ShapeCache, BakedCopiesInBandsLandAsTintedWholeCopies) {
    Screen tinted, baked;
    ASSERT_TRUE(tinted.renderer() && baked.renderer()) << SDL_GetError();
    {
        ShapeCache whole(tinted.renderer(), false), banded(baked.renderer(), true);
        drawAll(whole, tinted.renderer());
        drawAll(banded, baked.renderer());
    }
    const std::vector<uint32_t> a = tinted.pixels(), b = baked.pixels();
    // Colours only: the plain blend leaves an opaque ground a little less
    // opaque, which nothing shows. Each blended edge rounds by up to 2, and
    // the translucent square lies over another's edge.
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, vantorel::test::channelGap(a[i], b[i], false));
    EXPECT_LE(worst, 3);
    EXPECT_NE(a, Screen().pixels()) << "nothing was drawn";
}

// A piece's rounded square turned 45 degrees, at sizes a sixteenth of a
// pixel apart: in every row it crosses, both slanted edges fade (some
// pixel between ground and shape), as they would at any other size.
TEST(ShapeCache, TurnedEdgesFadeAtEverySubPixelSize) {
    for (float axis = 33.f; axis < 34.f; axis += 1.f / 16) {
        SCOPED_TRACE(axis);
        Screen screen(false);
        ASSERT_TRUE(screen.renderer()) << SDL_GetError();
        {
            ShapeCache cache(screen.renderer());
            const float half = 0.86f * axis;
            cache.draw("piece", {{80, 60}, {0.86f * axis, 0.86f * axis}, {-0.86f * axis, 0.86f * axis}}, half, half,
                       {255, 255, 255, 255}, roundedSquare);
        }
        const std::vector<uint32_t> px = screen.pixels();
        int rows = 0, faded = 0;
        for (int y = 0; y < kH; ++y) {
            int between = 0, lit = 0;
            for (int x = 0; x < kW; ++x) {
                const uint32_t v = px[size_t(y) * kW + size_t(x)] & 0xFF;
                lit += v > 0;
                between += v > 0 && v < 255;
            }
            rows += lit > 8;  // the corners' rows are all fade
            faded += lit > 8 && between >= 2;
        }
        ASSERT_GT(rows, 40);
        EXPECT_EQ(faded, rows);
    }
}

// Two frames a quarter pixel apart share a texture unless their boxes
// differ: a shape drawn after a slightly larger one lands as if drawn alone.
TEST(ShapeCache, AShapeAfterALargerNeighbourLandsAsIfDrawnAlone) {
    const auto frame = [](float axis) { return Affine{{80, 60}, {axis, axis}, {-axis, axis}}; };
    const float larger = 33.84f, smaller = 33.70f;  // one key's quarter pixel; boxes of 63 and 62 pixels
    Screen both(false), alone(false);
    ASSERT_TRUE(both.renderer() && alone.renderer()) << SDL_GetError();
    {
        ShapeCache shared(both.renderer()), fresh(alone.renderer());
        shared.draw("piece", frame(larger), 0.86f * larger, 0.86f * larger, {255, 255, 255, 255}, roundedSquare);
        SDL_SetRenderDrawColor(both.renderer(), 0, 0, 0, 0);
        SDL_RenderClear(both.renderer());
        shared.draw("piece", frame(smaller), 0.86f * smaller, 0.86f * smaller, {255, 255, 255, 255}, roundedSquare);
        fresh.draw("piece", frame(smaller), 0.86f * smaller, 0.86f * smaller, {255, 255, 255, 255}, roundedSquare);
    }
    const std::vector<uint32_t> a = both.pixels(), b = alone.pixels();
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0);
}

// A frame's shapes noted first and drawn side by side: nothing lands while
// they are noted, each distinct shape is drawn once, and the frame then
// drawn from them equals one whose shapes were made as they came.
TEST(ShapeCache, PreparedShapesLandAsShapesMadeOneAtATime) {
    for (bool bake : {false, true}) {
        SCOPED_TRACE(bake ? "baked" : "tinted");
        Screen prepared, asTheyCame;
        ASSERT_TRUE(prepared.renderer() && asTheyCame.renderer()) << SDL_GetError();
        const std::vector<uint32_t> ground = prepared.pixels();
        {
            ShapeCache ahead(prepared.renderer(), bake), lazy(asTheyCame.renderer(), bake);
            paints = 0;
            ahead.prepare([&] { drawAll(ahead, prepared.renderer()); });
            EXPECT_EQ(prepared.pixels(), ground) << "drawn while noted";
            EXPECT_EQ(paints, 3) << "the turned and upright squares and the ring, once each";
            drawAll(ahead, prepared.renderer());
            EXPECT_EQ(paints, 3) << "drawn again after being prepared";
            drawAll(lazy, asTheyCame.renderer());
        }
        EXPECT_EQ(prepared.pixels(), asTheyCame.pixels());
    }
}

// The landing preview's outlines show once a turn, seconds apart: a shape
// left undrawn that long is kept, and only one unused for longer than ten
// seconds is drawn anew.
TEST(ShapeCache, AShapeUnusedForSecondsIsKeptAndOneUnusedLongerIsDrawnAgain) {
    Screen s;
    ASSERT_TRUE(s.renderer()) << SDL_GetError();
    ShapeCache cache(s.renderer());
    const Affine frame{{80, 60}, {40, 0}, {0, -40}};
    const auto drawAfter = [&](int frames) {
        for (int i = 0; i < frames; ++i) cache.endFrame();
        cache.draw("square", frame, 22, 22, {200, 90, 60, 255}, roundedSquare);
        cache.endFrame();
    };
    paints = 0;
    drawAfter(0);
    drawAfter(5 * 60);
    EXPECT_EQ(paints, 1) << "drawn again after five seconds";
    drawAfter(11 * 60);
    EXPECT_EQ(paints, 2) << "kept past ten seconds";
}

}  // namespace
