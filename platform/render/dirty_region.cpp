#include "platform/render/dirty_region.h"

#include <algorithm>

namespace plat::render {
namespace {
// Past this many pieces one box around them all draws faster than the
// repeated passes over the draw list.
constexpr size_t kMostRects = 24;

// The parts of `a` outside `b`, at most four, added to `out`.
void subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
    if (!overlaps(a, b)) {
        out.push_back(a);
        return;
    }
    const int top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    if (b.y > a.y) out.push_back({a.x, a.y, a.w, b.y - a.y});
    if (b.y + b.h < a.y + a.h) out.push_back({a.x, b.y + b.h, a.w, a.y + a.h - b.y - b.h});
    if (b.x > a.x) out.push_back({a.x, top, b.x - a.x, bottom - top});
    if (b.x + b.w < a.x + a.w) out.push_back({b.x + b.w, top, a.x + a.w - b.x - b.w, bottom - top});
}

}  // namespace

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

// A new rectangle adds only what the region lacks of it, so the region is
// no larger than the places that changed.
void DirtyRegion::add(const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<SDL_Rect> missing{r}, rest;
    for (const SDL_Rect& x : rects_) {
        rest.clear();
        for (const SDL_Rect& m : missing) subtract(m, x, rest);
        missing.swap(rest);
        if (missing.empty()) return;
    }
    rects_.insert(rects_.end(), missing.begin(), missing.end());
    if (rects_.size() <= kMostRects) return;
    SDL_Rect all = rects_[0];
    for (const SDL_Rect& x : rects_) SDL_UnionRect(&all, &x, &all);
    rects_ = {all};
}

// An item drawn whole is drawn under one clip: the software renderer's
// scaled copies sample differently under each clip, so an item drawn in
// pieces would not match itself drawn in one go. What meets its box is
// merged with it into one rectangle.
bool DirtyRegion::takeWhole(const SDL_Rect& r) {
    const auto meets = [&](const SDL_Rect& x) { return overlaps(x, r); };
    if (std::none_of(rects_.begin(), rects_.end(), meets)) return false;
    for (const SDL_Rect& x : rects_) {
        SDL_Rect both;
        if (SDL_IntersectRect(&x, &r, &both) && SDL_RectEquals(&both, &r)) return false;  // under one clip already
    }
    SDL_Rect merged = r;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (!overlaps(*it, merged)) {
                ++it;
                continue;
            }
            SDL_UnionRect(&merged, &*it, &merged);
            it = rects_.erase(it);
            grew = true;
        }
    }
    rects_.push_back(merged);
    return true;
}

}  // namespace plat::render
