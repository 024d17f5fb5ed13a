#pragma once
// Draws a scene onto an SDL_Renderer (a window's, or a software renderer
// over a surface for screenshots): sprites, text labels, particle effects
// and sliders of active objects, ordered by sorting order, then depth
// (farther first), then scene order, through the main camera, letterboxed
// to 9:16.
#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/scene/object_ref.h"
#include "platform/scene/render_components.h"
#include "platform/scene/scene.h"

namespace plat {

namespace render {
class BaseLayer;
class DirtyRegion;
class Picture;
class ShapeCache;
class TextPainter;
struct Painters;
struct View;
}  // namespace render

struct DrawItem;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);  // not owned
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the whole output and draws; without a camera only the clear.
    void draw(Scene& scene, ObjRef camera);
    // Draws again only where something looks different since the last draw,
    // onto an output that still holds that draw's pixels; the same pixels
    // as a whole draw. False, with nothing drawn, when nothing changed.
    bool drawChanges(Scene& scene, ObjRef camera);
    // The output lost its pixels: the next drawChanges draws it whole.
    void forget() { drawn_ = {}, composed_ = false; }
    bool hasFont() const;

private:
    struct Shown {
        uint64_t state;
        SDL_Rect box;
        bool whole;        // drawn whole or not at all
        long long since;   // the draw from which it looks so
    };
    struct Backdrop {
        int w = -1, h = -1;
        bool camera = false;
        Color32 background{};
        bool pictureSpace = false;  // in the picture's pixels, on the output or into it
        bool operator==(const Backdrop&) const = default;
    };
    struct Setup;
    Backdrop backdrop(const Camera* cam) const;
    Setup setup(const Camera& cam, int w, int h);
    void clearOutput(Color32 c);
    // Fills `area` with `background` first, unless it holds it already.
    void drawAll(Scene& scene, const render::View& view, const SDL_Rect& area, std::optional<Color32> background);
    bool drawInto(Scene& scene, const Setup& s, Color32 background);
    render::DirtyRegion changes(render::Painters& painters, const std::vector<DrawItem>& items,
                                std::vector<Shown>& looks, bool keepAges);
    std::vector<bool> baseLayer(render::Painters& painters, const std::vector<DrawItem>& items,
                                const std::vector<Shown>& looks, const SDL_Rect& area, Color32 background);
    bool show(const Setup& s, bool whole, const render::DirtyRegion* drawn);
    std::optional<bool> drawIntoPicture(render::Painters& painters, const Setup& s, bool whole,
                                        const std::vector<DrawItem>& items, const std::vector<Shown>& looks,
                                        const render::DirtyRegion& dirty, Color32 background,
                                        const std::vector<bool>& inLayer);
    bool drawOnOutput(render::Painters& painters, const Setup& s, const std::vector<DrawItem>& items,
                      const std::vector<Shown>& looks, const render::DirtyRegion& dirty, Color32 background,
                      const std::vector<bool>& inLayer);
    bool repaint(render::Painters& painters, const std::vector<DrawItem>& items, const std::vector<Shown>& looks,
                 const render::DirtyRegion& dirty, const SDL_Rect& area, Color32 background,
                 const std::vector<bool>& inLayer);

    SDL_Renderer* r_;
    Backdrop drawn_;  // what the output holds; w < 0: nothing known
    std::unordered_map<const Component*, Shown> shown_;
    std::unordered_map<const Component*, Shown> spare_;  // next frame's, kept for its buckets
    std::unique_ptr<render::TextPainter> text_;
    std::unique_ptr<render::ShapeCache> shapes_;
    std::unique_ptr<render::BaseLayer> base_;   // software renderer only
    std::unique_ptr<render::Picture> picture_;  // software renderer only
    SDL_Point shift_{0, 0};                     // the picture's move on the output
    bool composed_ = false;                     // the output shows the picture, which is up to date
    long long draws_ = 0;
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
