// The region to draw again holds what was added, no more than that, in
// rectangles that never overlap (an item drawn once per rectangle must not
// be blended twice).
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/dirty_region.h"

namespace {

using plat::render::DirtyRegion;
using plat::render::overlaps;

long area(const std::vector<SDL_Rect>& rects) {
    long a = 0;
    for (const SDL_Rect& r : rects) a += long(r.w) * r.h;
    return a;
}

bool covered(const DirtyRegion& d, int x, int y) {
    const SDL_Point p{x, y};
    for (const SDL_Rect& r : d.rects())
        if (SDL_PointInRect(&p, &r)) return true;
    return false;
}

TEST(DirtyRegion, HoldsTheUnionOfWhatWasAddedWithoutOverlaps) {
    struct Case {
        const char* what;
        std::vector<SDL_Rect> added;
        long unionArea;
    };
    const std::vector<Case> cases{
        {"apart", {{0, 0, 10, 10}, {20, 0, 10, 10}}, 200},
        {"a piece moved a little", {{0, 0, 10, 10}, {3, 4, 10, 10}}, 200 - 42},
        {"inside another", {{0, 0, 30, 30}, {5, 5, 4, 4}}, 900},
        {"a cross", {{10, 0, 10, 40}, {0, 15, 30, 10}}, 400 + 300 - 100},
        {"far corners with one between", {{0, 0, 10, 10}, {90, 90, 10, 10}, {5, 5, 90, 90}}, 8100 + 2 * 75},
        {"empty", {{0, 0, 0, 10}, {5, 5, 10, -1}}, 0},
    };
    for (const Case& c : cases) {
        DirtyRegion d;
        for (const SDL_Rect& r : c.added) d.add(r);
        EXPECT_EQ(area(d.rects()), c.unionArea) << c.what;
        for (size_t i = 0; i < d.rects().size(); ++i)
            for (size_t j = i + 1; j < d.rects().size(); ++j)
                EXPECT_FALSE(overlaps(d.rects()[i], d.rects()[j])) << c.what;
        for (const SDL_Rect& r : c.added)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ASSERT_TRUE(covered(d, x, y)) << c.what << " at " << x << "," << y;
    }
}

// An item drawn whole or not at all: the region takes all of it once it
// touches any of it, and leaves it out when it touches none.
TEST(DirtyRegion, TakesAWholeItemItTouches) {
    DirtyRegion d;
    d.add({0, 0, 10, 10});
    EXPECT_FALSE(d.takeWhole({50, 50, 10, 10}));
    EXPECT_TRUE(d.takeWhole({5, 5, 20, 20}));
    EXPECT_EQ(area(d.rects()), 100 + 400 - 25);
    EXPECT_FALSE(d.takeWhole({5, 5, 20, 20})) << "already inside";
}

}  // namespace
