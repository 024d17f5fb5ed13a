#pragma once
// While a probe listens, the drawing calls (geometry, fills, copies) add the
// screen box they would touch to it and draw nothing: the incremental
// renderer learns where an item lands from the very code that paints it.
#include <SDL2/SDL.h>

namespace plat::render {

class BoundsProbe {
public:
    BoundsProbe();   // listens until destroyed
    ~BoundsProbe();
    BoundsProbe(const BoundsProbe&) = delete;
    BoundsProbe& operator=(const BoundsProbe&) = delete;

    static BoundsProbe* listening();  // null while drawing for real
    void add(const SDL_FRect& box);
    void add(const SDL_Vertex* verts, int count);
    // Whole pixels covering everything added, with a pixel of slack for
    // rounding; empty (w = 0) when nothing was.
    SDL_Rect cover() const;
    // A copy that changes its pixels when only part of it is drawn (the
    // software renderer's scaled copies sample differently under a clip):
    // the item is drawn again whole or not at all.
    void needsWhole() { whole_ = true; }
    bool whole() const { return whole_; }

private:
    BoundsProbe* previous_;
    float x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    bool any_ = false;
    bool whole_ = false;
};

}  // namespace plat::render
