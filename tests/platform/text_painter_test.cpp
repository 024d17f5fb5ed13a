// Text lands at its own pixel size on whole pixels: a copy under any clip
// matches the whole copy, which the region redraws rely on; a text swept
// through many sizes keeps a bounded set of textures.
#include <gtest/gtest.h>

#include "platform/render/text.h"
#include "support/software_screen.h"

namespace {

using plat::render::TextPainter;
using plat::render::TextStyle;
using vantorel::test::kW;
using vantorel::test::Screen;

// The fractional size and the fractional position below keep the input off whole pixels, so the
// painter itself has to settle where the glyphs land.
constexpr TextStyle kStyle{.capPx = 25.9f, .bold = true, .shadow = true};
constexpr SDL_FPoint kAt{80.4f, 60.6f};
constexpr plat::Color32 kGold{255, 230, 120, 255};

TEST(TextPainter, AClippedDrawMatchesTheWholeDraw) {
    Screen whole;
    TextPainter text(whole.renderer());
    if (!text.ready()) GTEST_SKIP() << plat::render::missingFontMessage();
    text.draw("2048", kAt, kStyle, kGold);
    const std::vector<uint32_t> full = whole.pixels(), ground = Screen().pixels();
    ASSERT_NE(full, ground) << "nothing was drawn";
    // The clips cut the text in different ways: the first ends at column 79, just left of the 80.4
    // the text is drawn at, the second is only 7 by 9 pixels, and the third starts at row 61.
    for (const SDL_Rect clip : {SDL_Rect{0, 0, 80, 120}, SDL_Rect{83, 50, 7, 9}, SDL_Rect{0, 61, 160, 59},
                                SDL_Rect{101, 0, 3, 120}, SDL_Rect{57, 48, 50, 30}}) {
        SCOPED_TRACE(std::to_string(clip.x) + "," + std::to_string(clip.y) + " " + std::to_string(clip.w) + "x" +
                     std::to_string(clip.h));
        Screen part;
        // Each clip gets a new screen and a new painter, so nothing cached under one clip can help
        // the next. The painter is declared after the screen and so is destroyed before it.
        TextPainter painter(part.renderer());
        SDL_RenderSetClipRect(part.renderer(), &clip);
        painter.draw("2048", kAt, kStyle, kGold);
        const std::vector<uint32_t> px = part.pixels();
        int wrong = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            const SDL_Point p{int(i) % kW, int(i) / kW};
            // Inside the clip a pixel must equal the whole draw, and outside it the untouched
            // ground, so both a shifted glyph and a spill past the clip count as wrong.
            wrong += px[i] != (SDL_PointInRect(&p, &clip) ? full[i] : ground[i]);
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TextPainter, APulseThroughManySizesKeepsTheCacheBounded) {
    Screen screen;
    TextPainter text(screen.renderer());
    if (!text.ready()) GTEST_SKIP() << plat::render::missingFontMessage();
    TextStyle style = kStyle;
    for (int step = 0; step < 3 * int(TextPainter::kMaxRuns); ++step) {
        // Step 0 asks for 10 px and step 25 for 12.5 px, so no size repeats.
        style.capPx = 10.f + 0.1f * float(step);
        text.draw("128", kAt, style, kGold);
    }
    EXPECT_LE(text.cachedRuns(), TextPainter::kMaxRuns);
    EXPECT_TRUE(text.holds("128", style.capPx, style.bold)) << "the newest size was dropped";
}

}  // namespace
