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
    // Grows the region to hold all of `r` if it touches any of it; true when it grew.
    bool takeWhole(const SDL_Rect& r);
    const std::vector<SDL_Rect>& rects() const { return rects_; }

private:
    std::vector<SDL_Rect> rects_;
};

bool overlaps(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace plat::render
