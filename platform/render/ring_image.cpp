#include "platform/render/ring_image.h"

#include <algorithm>
#include <cmath>

namespace plat::render {
namespace {

// Rows a span covers: fewer copies against fewer clear pixels copied along.
constexpr int kBandRows = 8;
constexpr int kLargestSide = 2048;  // past that the outline is drawn instead

// The part of a pixel at `r` from the centre that the band between the
// radii covers, edges softened over a pixel; right for bands thinner than
// one. A ring without a hole (a wave's first frame) is a disc.
float coverage(float r, float outer, float inner) {
    const float hole = inner > 0 ? std::clamp(inner - r + 0.5f, 0.f, 1.f) : 0.f;
    return std::max(0.f, std::clamp(outer - r + 0.5f, 0.f, 1.f) - hole);
}

uint32_t lightPixel(Color32 c, float cover) {
    const uint32_t a = uint32_t(std::lround(cover * float(c.a)));
    return a == 0 ? 0 : a << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// Half the width of a circle of radius `r` at height `y` from its centre; 0 outside.
float halfChord(float r, float y) { return r > std::fabs(y) ? std::sqrt(r * r - y * y) : 0.f; }

}  // namespace

RingImage::~RingImage() {
    if (tex_) SDL_DestroyTexture(tex_);
}

SDL_FRect RingImage::box(SDL_FPoint centre, float outer) {
    const float half = std::ceil(outer) + 2;
    return {std::floor(centre.x) - half, std::floor(centre.y) - half, 2 * half + 1, 2 * half + 1};
}

bool RingImage::add(SDL_FPoint centre, float outer, float inner, Color32 c) {
    if (c.a == 0 || !(outer > 0) || !(outer > inner)) return true;  // nothing to add
    // The box's side is 2 * (ceil(outer) + 2) + 1 pixels, at most the largest.
    constexpr float kLargestOuter = float((kLargestSide - 1) / 2 - 2);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || outer > kLargestOuter) return false;
    const SDL_FRect b = box(centre, outer);
    const int side = int(b.w);
    if (!fit(side)) return false;
    const Look look{centre.x - b.x, centre.y - b.y, outer, std::max(0.f, inner), c};
    if (!(look == drawn_) && !paint(look, side)) return false;
    drawn_ = look;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
    for (const SDL_Rect& s : spans_) {
        const SDL_Rect to{int(b.x) + s.x, int(b.y) + s.y, s.w, s.h};
        if (!clipped || SDL_HasIntersection(&to, &clip)) SDL_RenderCopy(r_, tex_, &s, &to);
    }
    return true;
}

bool RingImage::fit(int side) {
    if (tex_ && side <= side_) return true;
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, side, side);
    side_ = tex_ ? side : 0;
    drawn_ = {-1, -1, -1, -1, {}};
    if (tex_) SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_ADD);
    return tex_ != nullptr;
}

// Band by band: the ring's reach, and the hole every row of it shares, give
// a span on each side (one across where the hole ends).
std::vector<SDL_Rect> RingImage::spans(const Look& look, int side) {
    std::vector<SDL_Rect> out;
    const float reach = look.outer + 0.5f, hole = look.inner - 0.5f;
    for (int y0 = 0; y0 < side; y0 += kBandRows) {
        const int y1 = std::min(side, y0 + kBandRows);
        float outerHalf = 0, holeHalf = reach;
        for (int y = y0; y < y1; ++y) {
            const float dy = float(y) + 0.5f - look.dy;
            if (std::fabs(dy) >= reach) continue;
            outerHalf = std::max(outerHalf, halfChord(reach, dy));
            holeHalf = std::min(holeHalf, halfChord(hole, dy));
        }
        if (outerHalf <= 0) continue;
        const int left = std::max(0, int(std::floor(look.dx - outerHalf)));
        const int right = std::min(side, int(std::ceil(look.dx + outerHalf)));
        const int holeLeft = int(std::ceil(look.dx - holeHalf)), holeRight = int(std::floor(look.dx + holeHalf));
        if (holeRight - holeLeft < 2) {
            out.push_back({left, y0, right - left, y1 - y0});
        } else {
            out.push_back({left, y0, holeLeft - left, y1 - y0});
            out.push_back({holeRight, y0, right - holeRight, y1 - y0});
        }
    }
    return out;
}

// Every pixel of the spans gets its light, the clear ones too, as a copy
// takes them all.
bool RingImage::paint(const Look& look, int side) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex_, nullptr, &pixels, &pitch) != 0) return false;
    spans_ = spans(look, side);
    for (const SDL_Rect& s : spans_)
        for (int y = s.y; y < s.y + s.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(pixels) + size_t(y) * size_t(pitch));
            const float dy = float(y) + 0.5f - look.dy;
            for (int x = s.x; x < s.x + s.w; ++x)
                row[x] = lightPixel(look.c, coverage(std::hypot(float(x) + 0.5f - look.dx, dy), look.outer, look.inner));
        }
    SDL_UnlockTexture(tex_);
    return true;
}

}  // namespace plat::render
