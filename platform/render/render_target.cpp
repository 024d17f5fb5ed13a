#include "platform/render/render_target.h"

#include <cstring>

namespace plat::render {

DrawingInto::DrawingInto(SDL_Renderer* r, SDL_Texture* texture)
    : r_(r), previous_(SDL_GetRenderTarget(r)), clipped_(SDL_RenderIsClipEnabled(r)) {
    SDL_RenderGetClipRect(r_, &clip_);
    SDL_RenderGetViewport(r_, &viewport_);
    ok_ = SDL_SetRenderTarget(r_, texture) == 0;
}

DrawingInto::~DrawingInto() {
    SDL_SetRenderTarget(r_, previous_);
    SDL_RenderSetViewport(r_, &viewport_);
    SDL_RenderSetClipRect(r_, clipped_ ? &clip_ : nullptr);
}

bool softwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

}  // namespace plat::render
