#pragma once
// The frame drawn at the camera's rest place into a texture a margin wider
// than the view on every side, then copied onto the output moved by the
// camera's whole-pixel offset. While the view shakes, what stays put in
// the world keeps its pixels: one copy replaces drawing every item again,
// and the picture only changes where something moved in the world.
#include <SDL2/SDL.h>

#include <vector>

namespace plat::render {

class Picture {
public:
    explicit Picture(SDL_Renderer* r) : r_(r) {}
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // A texture for a view of `viewport` on the output; false when none can be had.
    bool fit(const SDL_Rect& viewport);
    SDL_Texture* texture() const { return tex_; }
    // All of the picture, and where the view lies in it at rest.
    SDL_Rect area() const { return {0, 0, w_, h_}; }
    SDL_Rect view() const { return {margin_, margin_, viewW_, viewH_}; }
    // Where the picture's pixels lie on the output at rest, for a view of `viewport`.
    SDL_Rect placed(const SDL_Rect& viewport) const { return {viewport.x - margin_, viewport.y - margin_, w_, h_}; }
    // Whether a picture moved by `shift` still covers the view.
    bool covers(SDL_Point shift) const;
    // The view's pixels, moved by `shift`, onto the current target over
    // `viewport`; only over `parts` (rectangles of the picture) when given.
    void show(const SDL_Rect& viewport, SDL_Point shift, const std::vector<SDL_Rect>* parts = nullptr);

private:
    SDL_Renderer* r_;
    SDL_Texture* tex_ = nullptr;
    int w_ = 0, h_ = 0, margin_ = 0, viewW_ = 0, viewH_ = 0;
};

}  // namespace plat::render
