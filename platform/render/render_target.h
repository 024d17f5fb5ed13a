#pragma once
// Drawing into a texture for a while, and the software renderer told apart.
#include <SDL2/SDL.h>

namespace plat::render {

// Draws into `texture` until destroyed, then puts back the target it found
// with that target's clip and viewport, which switching targets drops (the
// window's kept frame is a texture target).
class DrawingInto {
public:
    DrawingInto(SDL_Renderer* r, SDL_Texture* texture);
    ~DrawingInto();
    DrawingInto(const DrawingInto&) = delete;
    DrawingInto& operator=(const DrawingInto&) = delete;
    bool ok() const { return ok_; }  // false: the texture could not be drawn into

private:
    SDL_Renderer* r_;
    SDL_Texture* previous_;
    SDL_Rect clip_{}, viewport_{};
    bool clipped_;
    bool ok_;
};

// The renderer that draws on the CPU: copies there cost per pixel.
bool softwareRenderer(SDL_Renderer* r);

// Whether drawing within `box` would leave every pixel inside the clip as
// it is; the software renderer would still scale, turn or set up all of it.
bool clipMisses(SDL_Renderer* r, const SDL_FRect& box);

}  // namespace plat::render
