#pragma once
// A particle burst drawn from its age alone: each spark's direction, speed
// and start colour come from a generator seeded by the effect's object, so
// the same effect looks the same on every frame it is drawn. Sparks and
// rings add light to what is under them, so they glow even over a piece
// of their own colour.
#include "platform/render/canvas.h"
#include "platform/render/shape_cache.h"
#include "platform/render/view.h"
#include "platform/scene/render_components.h"

namespace plat::render {

void paintParticles(SDL_Renderer* r, ShapeCache& shapes, const View& view, const GameObject& o,
                    const ParticleEffect& fx);

// Start colour times the colour over lifetime at t (0..1 of the lifetime),
// or a plain fade when the effect has no gradient.
Color32 particleColor(const ParticleEffect& fx, Color32 start, float t);

}  // namespace plat::render
