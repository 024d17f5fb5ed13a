#pragma once
// The part of the screen to draw again: a few rectangles that never
// overlap (an item drawn once per rectangle must not be blended twice).
#include <SDL2/SDL.h>

#include <vector>

namespace plat::render {

class DirtyRegion {
public:
    void add(const SDL_Rect& r);
    bool empty() const { return rects_.empty(); }
    // If the region touches any of `r`, makes all of `r` lie inside one of
    // its rectangles (what meets it merged with it); true when it changed.
    bool takeWhole(const SDL_Rect& r);
    const std::vector<SDL_Rect>& rects() const { return rects_; }

private:
    std::vector<SDL_Rect> rects_;
};

bool overlaps(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace plat::render
