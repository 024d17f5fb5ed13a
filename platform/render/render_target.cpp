/*
 * Switches a renderer to a texture and back with its state kept, and tells when drawing would fall
 * wholly outside the clip.
 */
#include "platform/render/render_target.h"

#include <cmath>
#include <cstring>

namespace plat::render {

DrawingInto::DrawingInto(SDL_Renderer* r, SDL_Texture* texture)
    : r_(r), previous_(SDL_GetRenderTarget(r)), clipped_(SDL_RenderIsClipEnabled(r)) {
    // Clip and viewport are read before the switch, while they still belong to the previous
    // target.
    SDL_RenderGetClipRect(r_, &clip_);
    SDL_RenderGetViewport(r_, &viewport_);
    ok_ = SDL_SetRenderTarget(r_, texture) == 0;
}

DrawingInto::~DrawingInto() {
    // The target goes back first, as viewport and clip apply to the current one.
    SDL_SetRenderTarget(r_, previous_);
    SDL_RenderSetViewport(r_, &viewport_);
    SDL_RenderSetClipRect(r_, clipped_ ? &clip_ : nullptr);
}

bool softwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

bool clipMisses(SDL_Renderer* r, const SDL_FRect& box) {
    if (!SDL_RenderIsClipEnabled(r)) return false;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r, &clip);
    // Two pixels of margin on each side for the rasteriser's and the scaler's rounding.
    const int x0 = int(std::floor(box.x)) - 2, y0 = int(std::floor(box.y)) - 2;
    // A box from x 10.4 to 20.6 reaches from 8 to 23, width 15.
    const SDL_Rect reach{x0, y0, int(std::ceil(box.x + box.w)) + 2 - x0, int(std::ceil(box.y + box.h)) + 2 - y0};
    return !SDL_HasIntersection(&reach, &clip);
}

}  // namespace plat::render
