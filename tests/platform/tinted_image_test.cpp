// A white image copied in a colour: baked into a texture of that colour (the
// software renderer's way) it lands as the modulated copy does, exactly
// where the image is opaque or clear and within rounding on its edges; a
// fade through many colours keeps a bounded set of textures, each copy in
// its own colour; light added
// in a colour adds to the ground, and a copy after it blends again.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/tinted_image.h"
#include "support/software_screen.h"

namespace {

using plat::Color32;
using plat::render::TintedImage;
using vantorel::test::channelGap;
using vantorel::test::kH;
using vantorel::test::kW;
using vantorel::test::Screen;

constexpr int kSide = 64;

// Alpha rising along x and y: clear in the top left corner, opaque in the
// bottom right one, every level between.
int rampAlpha(int x, int y) { return std::clamp((x + y - kSide / 2) * 4, 0, 255); }

SDL_Surface* ramp() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; s && y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = uint32_t(rampAlpha(x, y)) << 24 | 0xFFFFFFu;
    return s;
}

TEST(TintedImage, BakedColoursLandAsModulatedCopies) {
    SDL_Surface* white = ramp();
    ASSERT_TRUE(white) << SDL_GetError();
    for (const Color32 c : {Color32{230, 80, 60, 255}, Color32{90, 200, 120, 190}, Color32{0, 0, 0, 89}}) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                     std::to_string(c.a));
        Screen modulated, baked;
        ASSERT_TRUE(modulated.renderer() && baked.renderer()) << SDL_GetError();
        const std::vector<uint32_t> ground = Screen().pixels();
        {
            TintedImage tinted(modulated.renderer(), *white, false), own(baked.renderer(), *white, true);
            const SDL_Rect at{30, 20, kSide, kSide}, clip{40, 10, 200, 60};
            SDL_RenderSetClipRect(modulated.renderer(), &clip);
            SDL_RenderSetClipRect(baked.renderer(), &clip);
            ASSERT_TRUE(tinted.in(c, 0) && own.in(c, 0));
            SDL_RenderCopy(modulated.renderer(), tinted.in(c, 0), nullptr, &at);
            SDL_RenderCopy(baked.renderer(), own.in(c, 0), nullptr, &at);
        }
        const std::vector<uint32_t> want = modulated.pixels(), got = baked.pixels();
        ASSERT_NE(want, ground) << "nothing was drawn";
        int worst = 0, exactWrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y) * kW + size_t(x);
                worst = std::max(worst, channelGap(want[i], got[i]));
                const bool inside = x >= 30 && x < 30 + kSide && y >= 20 && y < 20 + kSide;
                const int a = inside ? rampAlpha(x - 30, y - 20) : 0;
                exactWrong += (a == 0 || (a == 255 && c.a == 255)) && want[i] != got[i];
            }
        EXPECT_LE(worst, 2);
        EXPECT_EQ(exactWrong, 0);
    }
    SDL_FreeSurface(white);
}

TEST(TintedImage, AFadeThroughManyColoursKeepsTheTexturesBounded) {
    Screen screen;
    SDL_Surface* white = ramp();
    ASSERT_TRUE(white && screen.renderer()) << SDL_GetError();
    TintedImage image(screen.renderer(), *white, true);
    SDL_FreeSurface(white);
    const auto colour = [](int step) { return Color32{uint8_t(step), 60, 90, 255}; };
    for (int step = 0; step < 100; ++step) ASSERT_TRUE(image.in(colour(step), step));
    EXPECT_LE(image.colours(), TintedImage::kMostColours);
    // The oldest colour's texture takes the next one, the count staying
    // bounded, and each copy shows the colour it asked for. This screen
    // draws each copy at once; a batching one keeps the earlier copy's
    // colour by running its queue when the texture is locked to bake.
    const int oldest = 100 - int(TintedImage::kMostColours);
    const SDL_Rect before{0, 0, kSide, kSide}, after{kSide, 0, kSide, kSide};
    SDL_RenderCopy(screen.renderer(), image.in(colour(oldest), oldest), nullptr, &before);
    SDL_RenderCopy(screen.renderer(), image.in(colour(100), 100), nullptr, &after);
    EXPECT_LE(image.colours(), TintedImage::kMostColours);
    const std::vector<uint32_t> px = screen.pixels();
    const size_t opaque = size_t(kSide - 2) * kW + size_t(kSide - 2);  // the ramp's bottom right corner
    EXPECT_EQ(px[opaque] & 0xFFFFFF, uint32_t(oldest) << 16 | 60 << 8 | 90);
    EXPECT_EQ(px[opaque + kSide] & 0xFFFFFF, 100u << 16 | 60 << 8 | 90);
    image.dropColoursUnusedSince(100);
    EXPECT_EQ(image.colours(), 1u);
}

// A fade bakes each new colour into the oldest colour's texture, writing
// only where the rows show: that copy lands as one from a texture baked
// afresh in the colour.
TEST(TintedImage, ATextureBakedAgainLandsAsOneBakedAfresh) {
    Screen again, afresh;
    SDL_Surface* white = ramp();
    ASSERT_TRUE(white && again.renderer() && afresh.renderer()) << SDL_GetError();
    TintedImage faded(again.renderer(), *white, true), once(afresh.renderer(), *white, true);
    SDL_FreeSurface(white);
    const Color32 last{30, 200, 140, 230};
    for (int step = 0; step < 40; ++step) ASSERT_TRUE(faded.in({uint8_t(6 * step), 90, 200, 255}, step));
    const SDL_Rect at{20, 10, kSide, kSide};
    SDL_RenderCopy(again.renderer(), faded.in(last, 40), nullptr, &at);
    SDL_RenderCopy(afresh.renderer(), once.in(last, 40), nullptr, &at);
    EXPECT_EQ(again.pixels(), afresh.pixels());
}

TEST(TintedImage, AddedLightAddsToTheGroundAndLeavesLaterCopiesBlending) {
    SDL_Surface* white = ramp();
    ASSERT_TRUE(white) << SDL_GetError();
    const Color32 glow{90, 200, 120, 255};
    for (bool bake : {false, true}) {
        SCOPED_TRACE(bake ? "baked" : "tinted");
        Screen screen;
        const std::vector<uint32_t> ground = screen.pixels();
        {
            TintedImage image(screen.renderer(), *white, bake);
            const SDL_Rect lit{10, 10, kSide, kSide}, covered{80, 10, kSide, kSide};
            SDL_RenderCopy(screen.renderer(), image.added(glow), nullptr, &lit);
            SDL_RenderCopy(screen.renderer(), image.in(glow, 0), nullptr, &covered);
        }
        const std::vector<uint32_t> px = screen.pixels();
        int wrong = 0;
        for (int y = 10 + kSide - 4; y < 10 + kSide; ++y)  // rows where the image is opaque
            for (int x = kSide - 4; x < kSide; ++x) {
                const uint32_t g = ground[size_t(y) * kW + size_t(10 + x)], out = px[size_t(y) * kW + size_t(10 + x)];
                for (int shift : {0, 8, 16}) {
                    const int add = shift == 16 ? glow.r : shift == 8 ? glow.g : glow.b;
                    wrong += int(out >> shift & 255) != std::min(255, int(g >> shift & 255) + add);
                }
                wrong += (px[size_t(y) * kW + size_t(80 + x)] & 0xFFFFFF) != 0x5AC878u;
            }
        EXPECT_EQ(wrong, 0);
    }
    SDL_FreeSurface(white);
}

}  // namespace
