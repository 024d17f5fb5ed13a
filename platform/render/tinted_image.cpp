#include "platform/render/tinted_image.h"

#include <algorithm>

namespace plat::render {

TintedImage::TintedImage(SDL_Renderer* r, const SDL_Surface& white, bool bake)
    : r_(r), bake_(bake), w_(white.w), h_(white.h) {
    if (!bake) {
        white_ = SDL_CreateTextureFromSurface(r, const_cast<SDL_Surface*>(&white));
        if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        return;
    }
    if (white.format->format != SDL_PIXELFORMAT_ARGB8888 || w_ <= 0 || h_ <= 0) return;
    alpha_.resize(size_t(w_) * size_t(h_));
    rows_.assign(size_t(h_), {0, 0});
    for (int y = 0; y < h_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(white.pixels) + y * white.pitch);
        Shown& shown = rows_[size_t(y)];
        shown = {w_, 0};
        for (int x = 0; x < w_; ++x) {
            alpha_[size_t(y) * size_t(w_) + size_t(x)] = uint8_t(row[x] >> 24);
            if (row[x] >> 24) shown = {std::min(shown.x0, x), x + 1};
        }
        if (shown.x1 == 0) shown.x0 = 0;
    }
}

TintedImage::~TintedImage() {
    if (white_) SDL_DestroyTexture(white_);
    if (light_) SDL_DestroyTexture(light_);
    for (const Baked& b : baked_) SDL_DestroyTexture(b.tex);
}

SDL_Texture* TintedImage::in(Color32 c, long long now) {
    if (!bake_) {
        if (!white_) return nullptr;
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(white_, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(white_, c.a);
        return white_;
    }
    auto it = std::find_if(baked_.begin(), baked_.end(), [&](const Baked& b) { return b.colour == c; });
    if (it == baked_.end() && baked_.size() >= kMostColours) {
        // The oldest colour's texture takes the new one: a fade bakes on
        // every frame, and a fresh texture costs its allocation and page
        // faults on top of the bake.
        it = std::min_element(baked_.begin(), baked_.end(),
                              [](const Baked& a, const Baked& b) { return a.lastUsed < b.lastUsed; });
        if (!bakeInto(it->tex, c, false)) return nullptr;
        it->colour = c;
    } else if (it == baked_.end()) {
        SDL_Texture* tex = bakeIn(c);
        if (!tex) return nullptr;
        baked_.push_back({c, tex, now});
        it = baked_.end() - 1;
    }
    it->lastUsed = now;
    return it->tex;
}

SDL_Texture* TintedImage::added(Color32 c) {
    if (bake_ && !light_) light_ = bakeIn({255, 255, 255, 255});  // made for what glows alone
    SDL_Texture* tex = bake_ ? light_ : white_;
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    return tex;
}

SDL_Texture* TintedImage::bakeIn(Color32 c) {
    SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w_, h_);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (bakeInto(tex, c, true)) return tex;
    SDL_DestroyTexture(tex);
    return nullptr;
}

// Each pixel's alpha scaled by the colour's as a modulated copy scales it,
// so opaque and clear pixels land exactly as they would; the blend of the
// edges between rounds a little differently.
// Written straight into the texture's pixels, with no buffer between; a
// batching renderer runs the copies it has queued from the texture before
// it hands out the pixels, so a re-baked texture changes no earlier copy.
// A clear pixel is clear in every colour, so baking again into a texture
// of this image writes only where each row shows (a turned shape is half
// clear, and a fade bakes on every frame).
bool TintedImage::bakeInto(SDL_Texture* tex, Color32 c, bool fresh) {
    const uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    uint32_t pixelOf[256];
    for (uint32_t a = 0; a < 256; ++a) {
        const uint32_t scaled = a * c.a / 255;
        pixelOf[a] = scaled ? scaled << 24 | rgb : 0;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    for (int y = 0; y < h_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* alpha = alpha_.data() + size_t(y) * size_t(w_);
        const Shown shown = fresh ? Shown{0, w_} : rows_[size_t(y)];
        for (int x = shown.x0; x < shown.x1; ++x) row[x] = pixelOf[alpha[x]];
    }
    SDL_UnlockTexture(tex);
    return true;
}

void TintedImage::dropColoursUnusedSince(long long oldest) {
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->lastUsed >= oldest) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->tex);
        it = baked_.erase(it);
    }
}

}  // namespace plat::render
