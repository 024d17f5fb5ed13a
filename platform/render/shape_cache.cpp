#include "platform/render/shape_cache.h"

#include <cmath>
#include <cstdio>

namespace plat::render {
namespace {

constexpr long long kKeepFrames = 90;
constexpr size_t kMaxEntries = 600;
constexpr int kMaxSide = 4096;
constexpr float kMargin = 2;  // room for the edge feather

// Size and turn of the frame to a quarter pixel, and the colour: frames
// that draw the same pixels share a texture. The colour is baked in because
// colour-modulated copies are slow on the software renderer.
std::string keyOf(const std::string& id, const Affine& f, Color32 c) {
    char buf[96];
    auto q = [](float v) { return int(std::lround(v * 4)); };
    std::snprintf(buf, sizeof buf, "|%d,%d,%d,%d|%02x%02x%02x", q(f.ax.x), q(f.ax.y), q(f.ay.x), q(f.ay.y), c.r, c.g,
                  c.b);
    return id + buf;
}

}  // namespace

ShapeCache::~ShapeCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex);
}

void ShapeCache::draw(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c,
                      const Paint& paint) {
    if (c.a == 0) return;
    const int w = int(std::ceil(2 * (halfW + kMargin))), h = int(std::ceil(2 * (halfH + kMargin)));
    Entry* e = nullptr;
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
        const std::string key = keyOf(id, frame, c);
        auto it = entries_.find(key);
        e = it != entries_.end() ? &it->second : make(key, frame, w, h, {c.r, c.g, c.b, 255}, paint);
    }
    if (!e) {  // too big to keep, or no texture: draw it in place
        Canvas direct(r_);
        paint(direct, frame, c);
        return;
    }
    e->lastUsed = frame_;
    SDL_SetTextureAlphaMod(e->tex, c.a);
    SDL_Rect dst{int(std::lround(frame.origin.x - float(e->w) / 2)), int(std::lround(frame.origin.y - float(e->h) / 2)),
                 e->w, e->h};
    SDL_RenderCopy(r_, e->tex, nullptr, &dst);
}

ShapeCache::Entry* ShapeCache::make(const std::string& key, const Affine& frame, int w, int h, Color32 c,
                                    const Paint& paint) {
    SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    if (SDL_SetRenderTarget(r_, tex) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 0);
    SDL_RenderClear(r_);
    Affine local = frame;
    local.origin = {float(w) / 2, float(h) / 2};
    Canvas canvas(r_);
    paint(canvas, local, c);
    SDL_SetRenderTarget(r_, previous);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &entries_.emplace(key, Entry{tex, w, h, frame_}).first->second;
}

void ShapeCache::endFrame() {
    const long long now = frame_++;
    const long long oldest = entries_.size() > kMaxEntries ? now : now - kKeepFrames;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < oldest) {
            SDL_DestroyTexture(it->second.tex);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace plat::render
