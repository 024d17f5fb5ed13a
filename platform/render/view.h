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

    View(const Camera& cam, SDL_Rect vp);
    SDL_FPoint toScreen(Vec3 world) const;
    // The object's own frame: local units are world units scaled by the
    // object's scale, turned by its rotation.
    Affine frame(const GameObject& o) const;
};

}  // namespace plat::render
