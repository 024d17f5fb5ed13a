#include "platform/render/dirty_region.h"

namespace plat::render {
namespace {
// Past this many pieces one box around them all draws faster than the
// repeated passes over the draw list.
constexpr size_t kMostRects = 12;
}  // namespace

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

// A new rectangle swallows every one it touches, again until none does.
void DirtyRegion::add(const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Rect grown = r;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (!overlaps(rects_[i], grown)) continue;
            SDL_UnionRect(&rects_[i], &grown, &grown);
            rects_[i] = rects_.back();
            rects_.pop_back();
            merged = true;
            break;
        }
    }
    rects_.push_back(grown);
    if (rects_.size() <= kMostRects) return;
    SDL_Rect all = rects_[0];
    for (const SDL_Rect& x : rects_) SDL_UnionRect(&all, &x, &all);
    rects_ = {all};
}

bool DirtyRegion::takeWhole(const SDL_Rect& r) {
    for (const SDL_Rect& x : rects_) {
        if (!overlaps(x, r)) continue;
        SDL_Rect both;
        SDL_UnionRect(&x, &r, &both);
        if (SDL_RectEquals(&both, &x)) return false;  // already inside
        add(r);
        return true;
    }
    return false;
}

}  // namespace plat::render
