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

bool inOneRect(const DirtyRegion& d, const SDL_Rect& r) {
    for (const SDL_Rect& x : d.rects()) {
        SDL_Rect both;
        if (SDL_IntersectRect(&x, &r, &both) && SDL_RectEquals(&both, &r)) return true;
    }
    return false;
}

// An item drawn whole or not at all: once the region touches any of it, all
// of it lies inside one rectangle (it is drawn under one clip), what was
// there stays covered and nothing overlaps; touching none of it, the region
// leaves it out.
TEST(DirtyRegion, TakesAWholeItemItTouchesIntoOneRectangle) {
    struct Case {
        const char* what;
        std::vector<SDL_Rect> added;
    };
    const SDL_Rect item{5, 5, 20, 20};
    const std::vector<Case> cases{
        {"a corner", {{0, 0, 10, 10}}},
        {"split by a neighbour", {{0, 0, 40, 10}, {10, 20, 10, 10}}},
        {"beside one it leaves", {{0, 0, 10, 10}, {60, 60, 5, 5}}},
    };
    for (const Case& c : cases) {
        DirtyRegion d;
        for (const SDL_Rect& r : c.added) d.add(r);
        EXPECT_FALSE(d.takeWhole({100, 100, 10, 10})) << c.what;
        EXPECT_TRUE(d.takeWhole(item)) << c.what;
        EXPECT_TRUE(inOneRect(d, item)) << c.what;
        EXPECT_FALSE(d.takeWhole(item)) << c.what << ": already inside";
        for (size_t i = 0; i < d.rects().size(); ++i)
            for (size_t j = i + 1; j < d.rects().size(); ++j) EXPECT_FALSE(overlaps(d.rects()[i], d.rects()[j])) << c.what;
        for (const SDL_Rect& r : c.added)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ASSERT_TRUE(covered(d, x, y)) << c.what << " at " << x << "," << y;
    }
    DirtyRegion far;
    far.add({0, 0, 10, 10});
    far.takeWhole(item);
    EXPECT_FALSE(covered(far, 100, 100));
}

}  // namespace
