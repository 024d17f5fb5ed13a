#pragma once
// Draws a scene onto an SDL_Renderer (a window's, or a software renderer
// over a surface for screenshots): sprites, text labels, particle effects
// and sliders of active objects, ordered by sorting order, then depth
// (farther first), then scene order, through the main camera, letterboxed
// to 9:16.
#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"

namespace plat {

namespace render {
class ShapeCache;
class TextPainter;
}  // namespace render

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);  // not owned
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the whole output and draws; without a camera only the clear.
    void draw(Scene& scene, ObjRef camera);
    bool hasFont() const;

private:
    SDL_Renderer* r_;
    std::unique_ptr<render::TextPainter> text_;
    std::unique_ptr<render::ShapeCache> shapes_;
};

// A scene object to draw, in draw order. Exposed for tests of the ordering.
struct DrawItem {
    enum class Kind { Sprite, Label, Particles, Slider } kind;
    GameObject* object;
    const Component* component;
    int order;
    float depth;
};
std::vector<DrawItem> drawList(Scene& scene);

}  // namespace plat
