#pragma once
// World to screen through the main camera, inside a letterboxed viewport.
#include <SDL2/SDL.h>

#include "platform/render/canvas.h"
#include "platform/scene/game_object.h"
#include "platform/scene/render_components.h"

namespace plat::render {

// The largest 9:16 rectangle centred in an output of w x h pixels.
SDL_Rect letterbox(int w, int h);

struct View {
    const Camera* camera = nullptr;
    SDL_Rect viewport{0, 0, 0, 0};
    float pixelsPerUnit = 1;
    Vec3 eye;  // where the camera looks from: its own place unless told

    View(const Camera& cam, SDL_Rect vp);
    View(const Camera& cam, SDL_Rect vp, Vec3 from);
    SDL_FPoint toScreen(Vec3 world) const;
    // The object's own frame: local units are world units scaled by the
    // object's scale, turned by its rotation.
    Affine frame(const GameObject& o) const;
};

// A camera held by another object is drawn from its holder's place, and
// its own offset from there (a shake) moves the drawn picture by whole
// pixels: what the picture holds stays where it was, and only the copy
// onto the screen moves. A camera held by nothing has no offset.
struct Framing {
    Vec3 eye;
    SDL_Point shift{0, 0};  // screen pixels the picture moves by
};
Framing framing(const Camera& cam, float pixelsPerUnit);

}  // namespace plat::render
