#include "platform/render/shape_cache.h"

#include "platform/render/bounds_probe.h"
#include "platform/render/render_target.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat::render {
namespace {

constexpr long long kKeepFrames = 90;
constexpr size_t kMaxEntries = 600;
constexpr int kMaxSide = 4096;
constexpr float kMargin = 2;  // room for the edge feather

// Size and turn of the frame to a quarter pixel: frames that draw the same
// pixels share a texture. Shapes are kept white and tinted as they are
// copied, so a colour fade makes no new textures.
std::string keyOf(const std::string& id, const Affine& f) {
    char buf[64];
    auto q = [](float v) { return int(std::lround(v * 4)); };
    std::snprintf(buf, sizeof buf, "|%d,%d,%d,%d", q(f.ax.x), q(f.ax.y), q(f.ay.x), q(f.ay.y));
    return id + buf;
}

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr int kBandRows = 8;  // fewer copies against less blending at the slanted edges

// An ARGB8888 surface's pixels, row after row.
std::vector<uint32_t> pixelsOf(const SDL_Surface& s) {
    std::vector<uint32_t> px(size_t(s.w) * size_t(s.h));
    for (int y = 0; y < s.h; ++y)
        std::memcpy(&px[size_t(y) * size_t(s.w)], static_cast<const uint8_t*>(s.pixels) + y * s.pitch, size_t(s.w) * 4);
    return px;
}

}  // namespace

ShapeCache::ShapeCache(SDL_Renderer* r) : ShapeCache(r, softwareRenderer(r)) {}

ShapeCache::~ShapeCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex);
}

void ShapeCache::draw(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c,
                      const Paint& paint) {
    if (c.a == 0) return;
    const int w = int(std::ceil(2 * (halfW + kMargin))), h = int(std::ceil(2 * (halfH + kMargin)));
    const bool keepable = w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
    const SDL_Rect dst{int(std::lround(frame.origin.x - float(w) / 2)), int(std::lround(frame.origin.y - float(h) / 2)),
                       w, h};
    BoundsProbe* probe = BoundsProbe::listening();
    if (probe && keepable) return probe->add(SDL_FRect{float(dst.x), float(dst.y), float(w), float(h)});
    Entry* e = nullptr;
    if (keepable) {
        const std::string key = keyOf(id, frame);
        auto it = entries_.find(key);
        e = it != entries_.end() ? &it->second : make(key, frame, w, h, paint);
    }
    if (!e) {  // too big to keep, or no texture: draw it in place
        Canvas direct(r_);
        paint(direct, frame, c);
        return;
    }
    e->lastUsed = frame_;
    SDL_SetTextureColorMod(e->tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->tex, c.a);
    if (e->bands.empty()) {
        SDL_RenderCopy(r_, e->tex, nullptr, &dst);
        return;
    }
    copyInBands(*e, dst, c);
}

// Unscaled pieces of the copy blend each pixel as the whole copy would; a
// solid white pixel tinted by an opaque colour blends to that very colour,
// which a fill writes far faster.
void ShapeCache::copyInBands(const Entry& e, const SDL_Rect& dst, Color32 c) {
    const bool fill = c.a == 255;
    if (fill) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
    }
    // Parts outside the clip are left out here: a region drawn again in
    // many small pieces would otherwise queue every band for each piece.
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
    const auto shows = [&](const SDL_Rect& to) { return to.w > 0 && (!clipped || SDL_HasIntersection(&to, &clip)); };
    const auto part = [&](const ShapeBand& b, int x0, int x1) {
        const SDL_Rect from{x0, b.y, x1 - x0, b.h}, to{dst.x + x0, dst.y + b.y, x1 - x0, b.h};
        if (shows(to)) SDL_RenderCopy(r_, e.tex, &from, &to);
    };
    for (const ShapeBand& b : e.bands) {
        if (!fill || b.solid1 <= b.solid0) {
            part(b, b.x0, b.x1);
            continue;
        }
        part(b, b.x0, b.solid0);
        const SDL_Rect solid{dst.x + b.solid0, dst.y + b.y, b.solid1 - b.solid0, b.h};
        if (shows(solid)) SDL_RenderFillRect(r_, &solid);
        part(b, b.solid1, b.x1);
    }
}

// Shapes are drawn on the CPU, into a surface of their own, then handed to
// the renderer as they are: a GPU renderer would switch its target twice for
// each, which costs milliseconds apiece on the first frame.
ShapeCache::Entry* ShapeCache::make(const std::string& key, const Affine& frame, int w, int h, const Paint& paint) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* cpu = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* tex = nullptr;
    std::vector<ShapeBand> bands;
    if (cpu) {
        SDL_SetRenderDrawBlendMode(cpu, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(cpu, 255, 255, 255, 0);
        SDL_RenderClear(cpu);
        Affine local = frame;
        local.origin = {float(w) / 2, float(h) / 2};
        Canvas canvas(cpu);
        paint(canvas, local, kWhite);
        SDL_RenderFlush(cpu);
        if (split_) bands = shapeBands(pixelsOf(*surface), w, h, kBandRows);
        tex = SDL_CreateTextureFromSurface(r_, surface);
        SDL_DestroyRenderer(cpu);
    }
    if (surface) SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &entries_.emplace(key, Entry{tex, w, h, frame_, std::move(bands)}).first->second;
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
