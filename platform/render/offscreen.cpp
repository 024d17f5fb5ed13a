/*
 * Runs a software renderer on a surface in memory, so no window is needed. renderOffscreen draws
 * the scene and repacks the pixels as RGB, while labelBoxes draws nothing and only measures where
 * labels would land. Both give an empty result if the surface or renderer cannot be made.
 */
#include "platform/render/offscreen.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/text.h"
#include "platform/render/view.h"

namespace plat {

RgbImage renderOffscreen(Scene& scene, ObjRef camera, int w, int h) {
    RgbImage img;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        logLine(std::string("offscreen rendering failed: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return img;
    }
    {
        // The inner scope ends the SceneRenderer's life before the SDL renderer it was built on is
        // destroyed.
        SceneRenderer renderer(r);
        renderer.draw(scene, camera);
        // SDL may queue draw calls; presenting carries them out, so the surface is complete before
        // it is read.
        SDL_RenderPresent(r);
    }
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed the width of a row, so rows are stepped by pitch /
        // 4 pixels, not by w.
        const auto* row = static_cast<const uint32_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch / 4);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint8_t* out = &img.pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
            // A pixel is 0xAARRGGBB: 0xFF102030 becomes 16, 32, 48 and the alpha is dropped.
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return img;
}

std::vector<LabelBox> labelBoxes(Scene& scene, ObjRef camera, int w, int h) {
    std::vector<LabelBox> boxes;
    const Camera* cam = camera ? camera->getComponent<Camera>() : nullptr;
    // One pixel is enough, as the renderer only serves the text measuring; w and h enter through
    // the letterbox.
    SDL_Surface* surface = cam ? SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (r) {
        render::TextPainter text(r);
        const render::View view(*cam, render::letterbox(w, h));
        for (const DrawItem& it : drawList(scene)) {
            if (it.kind != DrawItem::Kind::Label) continue;
            const auto& t = *static_cast<const TextLabel*>(it.component);
            const render::Affine frame = view.frame(*it.object);
            // These are the same sums as in Painters::label and must change together with them, or
            // the boxes no longer match the drawn text.
            const float cap = text.fittedCap(t.text, t.fontSize * std::hypot(frame.ay.x, frame.ay.y), t.bold,
                                             t.maxWidth * std::hypot(frame.ax.x, frame.ax.y));
            const float wide = text.width(t.text, cap, t.bold);
            const float align = t.align == TextLabel::Align::Left ? 0.f : (t.align == TextLabel::Align::Right ? 1.f : 0.5f);
            // A right-aligned label 80 pixels wide with its origin at x = 200 spans 120 to 200.
            const float x0 = frame.origin.x - align * wide;
            boxes.push_back({it.object->ref(), x0, frame.origin.y - cap / 2,
                             x0 + wide, frame.origin.y + cap / 2});
        }
        SDL_DestroyRenderer(r);
    }
    if (surface) SDL_FreeSurface(surface);
    return boxes;
}

}  // namespace plat
