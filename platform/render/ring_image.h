#pragma once
// A thin ring of light (the shock wave) on the software renderer: drawn on
// the CPU into a texture of its own and copied in short spans of rows, only
// where it shows. SDL draws each blended triangle through a scratch surface
// of the triangle's box, so the ring's hundreds of thin triangles cost about
// a millisecond a frame, again in every region drawn that they meet.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/math.h"

namespace plat::render {

class RingImage {
public:
    explicit RingImage(SDL_Renderer* r) : r_(r) {}
    ~RingImage();
    RingImage(const RingImage&) = delete;
    RingImage& operator=(const RingImage&) = delete;

    // Adds `c`'s light (its alpha the strength) between the radii `inner`
    // and `outer` about `centre`, in screen pixels, edges softened over a
    // pixel. False when no texture can be had.
    bool add(SDL_FPoint centre, float outer, float inner, Color32 c);
    // The box it would draw in.
    static SDL_FRect box(SDL_FPoint centre, float outer);

private:
    struct Look {
        float dx, dy, outer, inner;  // the centre's place inside the texture, the radii
        Color32 c;
        bool operator==(const Look&) const = default;
    };
    bool fit(int side);
    bool paint(const Look& look, int side);
    static std::vector<SDL_Rect> spans(const Look& look, int side);

    SDL_Renderer* r_;
    SDL_Texture* tex_ = nullptr;
    int side_ = 0;
    Look drawn_{-1, -1, -1, -1, {}};
    std::vector<SDL_Rect> spans_;  // where the texture holds the ring drawn
};

}  // namespace plat::render
