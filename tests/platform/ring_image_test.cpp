// The shock wave's ring drawn on the CPU and copied in spans adds the light
// its outline does, within the edges' softening; drawn in pieces through
// clips it adds up to the whole, and a texture reused for a new ring leaves
// nothing of the old one.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/ring_image.h"
#include "support/software_screen.h"

namespace {

using plat::Color32;
using plat::render::RingImage;
using vantorel::test::channelGap;
using vantorel::test::kH;
using vantorel::test::kW;
using vantorel::test::Screen;

struct Ring {
    SDL_FPoint centre;
    float outer, inner;
    Color32 c;
};

std::vector<uint32_t> byImage(const Ring& r, const SDL_Rect* clip = nullptr) {
    Screen s;
    RingImage ring(s.renderer());
    SDL_RenderSetClipRect(s.renderer(), clip);
    EXPECT_TRUE(ring.add(r.centre, r.outer, r.inner, r.c));
    return s.pixels();
}

// Light added over the ground: its sum and its centroid, and whether any
// lands farther than `slack` pixels outside the ring's band.
struct Light {
    double sum = 0, x = 0, y = 0;
    bool strays = false;
};

Light lightOf(const std::vector<uint32_t>& px, const Ring& r, float slack) {
    const std::vector<uint32_t> ground = Screen().pixels();
    Light l;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = size_t(y) * kW + size_t(x);
            const double v = channelGap(px[i], ground[i], false);
            if (v == 0) continue;
            l.sum += v, l.x += v * (x + 0.5), l.y += v * (y + 0.5);
            const float d = std::hypot(float(x) + 0.5f - r.centre.x, float(y) + 0.5f - r.centre.y);
            l.strays = l.strays || d > r.outer + slack || d < r.inner - slack;
        }
    if (l.sum > 0) l.x /= l.sum, l.y /= l.sum;
    return l;
}

TEST(RingImage, AddsTheLightItsOutlineDoesWhereItsBandLies) {
    const std::vector<Ring> rings{
        {{80.3f, 60.6f}, 40.f, 34.f, {255, 200, 60, 255}},  // a wide ring
        {{70.f, 55.5f}, 25.4f, 21.4f, {90, 220, 255, 160}},  // thin and faded, as a wave ends
        {{150.f, 20.f}, 50.f, 42.f, {255, 255, 255, 90}},   // mostly off the screen
    };
    for (const Ring& r : rings) {
        Screen outline;
        plat::render::Canvas(outline.renderer(), SDL_BLENDMODE_ADD)
            .fillArc({r.centre, {1, 0}, {0, 1}}, {0, 0}, r.outer, r.inner, r.c);
        const Light want = lightOf(outline.pixels(), r, 2.5f), got = lightOf(byImage(r), r, 1.f);
        const std::string what = "ring of radius " + std::to_string(r.outer);
        ASSERT_GT(want.sum, 0) << what;
        EXPECT_NEAR(got.sum / want.sum, 1.0, 0.1) << what;
        EXPECT_NEAR(got.x, want.x, 1.0) << what;
        EXPECT_NEAR(got.y, want.y, 1.0) << what;
        EXPECT_FALSE(got.strays) << what << ": light outside the band";
    }
}

// Centred on a pixel corner a ring is the same mirrored either way and
// turned a quarter: a span that stops a pixel short, or a band that loses a
// row, breaks one of those, as rows are cut in spans and columns are not.
TEST(RingImage, ARingOnAPixelCornerIsSymmetric) {
    const std::vector<std::pair<float, float>> radii{{40.f, 34.f}, {25.4f, 21.4f}, {30.3f, 29.6f}, {6.7f, 0.f}};
    for (const auto& [outer, inner] : radii) {
        Screen s(false);
        RingImage ring(s.renderer());
        ASSERT_TRUE(ring.add({80, 60}, outer, inner, {255, 255, 255, 255}));
        const std::vector<uint32_t> px = s.pixels();
        const auto at = [&](int x, int y) { return px[size_t(y) * kW + size_t(x)]; };
        int broken = 0;
        for (int y = 60 - 56; y < 60 + 56; ++y)
            for (int x = 80 - 56; x < 80 + 56; ++x) {
                const uint32_t p = at(x, y);
                broken += p != at(159 - x, y) || p != at(x, 119 - y) || p != at(80 + (y - 60), 60 + (x - 80));
            }
        EXPECT_EQ(broken, 0) << "ring of radii " << outer << " and " << inner;
    }
}

TEST(RingImage, PiecesDrawnThroughClipsAddUpToTheWholeAndLeaveTheRestAlone) {
    const Ring r{{81.5f, 58.f}, 45.f, 38.f, {255, 120, 40, 220}};
    const SDL_Rect left{0, 0, kW / 2 - 3, kH}, right{kW / 2 - 3, 0, kW - kW / 2 + 3, kH};
    Screen pieces;
    RingImage ring(pieces.renderer());
    for (const SDL_Rect& clip : {left, right}) {
        SDL_RenderSetClipRect(pieces.renderer(), &clip);
        ASSERT_TRUE(ring.add(r.centre, r.outer, r.inner, r.c));
    }
    EXPECT_EQ(pieces.pixels(), byImage(r));
    const std::vector<uint32_t> leftOnly = byImage(r, &left), ground = Screen().pixels(), whole = byImage(r);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = size_t(y) * kW + size_t(x);
            ASSERT_EQ(leftOnly[i], x < left.w ? whole[i] : ground[i]) << "at " << x << ", " << y;
        }
}

TEST(RingImage, ARingDrawnAfterAnotherShowsNothingOfIt) {
    const Ring first{{80.f, 60.f}, 55.f, 20.f, {255, 255, 255, 255}};
    const Ring second{{76.4f, 61.2f}, 30.f, 26.f, {40, 200, 90, 200}};
    Screen s;
    RingImage ring(s.renderer());
    // The first ring fills the texture and lands on one corner pixel only.
    const SDL_Rect corner{0, 0, 1, 1};
    SDL_RenderSetClipRect(s.renderer(), &corner);
    ASSERT_TRUE(ring.add(first.centre, first.outer, first.inner, first.c));
    const std::vector<uint32_t> cornerLit = s.pixels();
    SDL_RenderSetClipRect(s.renderer(), nullptr);
    ASSERT_TRUE(ring.add(second.centre, second.outer, second.inner, second.c));
    std::vector<uint32_t> want = byImage(second);
    want[0] = cornerLit[0];
    EXPECT_EQ(s.pixels(), want);
}

}  // namespace
