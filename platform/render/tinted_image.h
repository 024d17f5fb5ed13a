#pragma once
// A white image (only its alpha counts) copied in any colour. A GPU tints
// as it copies at no cost; the software renderer blends a copy through a
// colour or alpha modulation about ten times slower per pixel than a plain
// one, so there each colour gets a texture of its own, baked from the
// image's alpha, and a copy of it is a plain blend.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace plat::render {

class TintedImage {
public:
    static constexpr size_t kMostColours = 12;  // a fade passes through more; the oldest go

    // `white`: ARGB8888. `bake`: one texture per colour (for the software
    // renderer) instead of one modulated texture.
    TintedImage(SDL_Renderer* r, const SDL_Surface& white, bool bake);
    ~TintedImage();
    TintedImage(const TintedImage&) = delete;
    TintedImage& operator=(const TintedImage&) = delete;

    bool ok() const { return bake_ ? !alpha_.empty() : white_ != nullptr; }
    int w() const { return w_; }
    int h() const { return h_; }
    // The texture to copy, with alpha blending, for `c`; null when none can
    // be made. `now` counts frames, for dropping colours no longer drawn.
    SDL_Texture* in(Color32 c, long long now);
    // The texture to copy for adding `c`'s light to what is under it,
    // tinted as it is copied: what glows fades on every frame, so no colour
    // would be drawn twice.
    SDL_Texture* added(Color32 c);
    void dropColoursUnusedSince(long long oldest);
    size_t colours() const { return baked_.size(); }

private:
    struct Baked {
        Color32 colour;
        SDL_Texture* tex;
        long long lastUsed;
    };
    SDL_Texture* bakeIn(Color32 c);
    bool bakeInto(SDL_Texture* tex, Color32 c, bool fresh);

    SDL_Renderer* r_;
    bool bake_;
    int w_, h_;
    SDL_Texture* white_ = nullptr;  // not baking
    SDL_Texture* light_ = nullptr;  // baking: in white, for added light
    std::vector<uint8_t> alpha_;    // baking
    struct Shown {
        int x0, x1;  // the row's pixels that show lie in [x0, x1)
    };
    std::vector<Shown> rows_;  // baking
    std::vector<Baked> baked_;
};

}  // namespace plat::render
