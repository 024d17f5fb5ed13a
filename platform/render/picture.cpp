#include "platform/render/picture.h"

#include <cstdlib>

namespace plat::render {
namespace {

// The game's strongest shake moves the view by about 1.4 % of its height.
int marginFor(const SDL_Rect& viewport) { return viewport.h / 40 + 2; }

// SDL copies rows whose pitch is a multiple of 16 bytes with streaming
// stores, which leave the pixels out of the cache for the blends drawn over
// them next; an odd width (a column to spare on the right) makes its copies
// out of the picture, and out of the base layer of the same size, plain ones.
int oddWidth(int w) { return w | 1; }

}  // namespace

Picture::~Picture() {
    if (tex_) SDL_DestroyTexture(tex_);
}

bool Picture::fit(const SDL_Rect& viewport) {
    const int m = marginFor(viewport), w = oddWidth(viewport.w + 2 * m), h = viewport.h + 2 * m;
    if (viewport.w <= 0 || viewport.h <= 0) return false;
    if (tex_ && w == w_ && h == h_ && viewport.w == viewW_) return true;
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    w_ = w, h_ = h, margin_ = m, viewW_ = viewport.w, viewH_ = viewport.h;
    if (tex_) SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_NONE);
    return tex_ != nullptr;
}

bool Picture::covers(SDL_Point shift) const { return std::abs(shift.x) <= margin_ && std::abs(shift.y) <= margin_; }

void Picture::show(const SDL_Rect& viewport, SDL_Point shift, const std::vector<SDL_Rect>* parts) {
    // Output pixel p shows the picture's pixel p - shift, counted from the view's corner.
    const int dx = viewport.x - margin_ + shift.x, dy = viewport.y - margin_ + shift.y;
    const auto copy = [&](SDL_Rect to) {
        if (!SDL_IntersectRect(&to, &viewport, &to)) return;
        const SDL_Rect from{to.x - dx, to.y - dy, to.w, to.h};
        SDL_RenderCopy(r_, tex_, &from, &to);
    };
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_NONE);
    if (!parts) return copy(viewport);
    for (const SDL_Rect& p : *parts) copy({p.x + dx, p.y + dy, p.w, p.h});
}

}  // namespace plat::render
