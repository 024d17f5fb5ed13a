#pragma once
// Shapes drawn once into textures and then copied: the board is many
// copies of a few shapes (cells, teeth, pieces), and a copy is far cheaper
// than re-rasterising anti-aliased geometry, above all on the software
// renderer.
#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/ring_image.h"
#include "platform/render/shape_bands.h"
#include "platform/render/tinted_image.h"

namespace plat::render {

class ShapeCache {
public:
    using Paint = std::function<void(Canvas&, const Affine&, Color32)>;

    // `bake`: a texture per shape and colour instead of one tinted as it is
    // copied (default: on for the software renderer alone; see TintedImage).
    // That renderer also spends time on every pixel of a copy, the clear
    // ones too: there a shape is copied in bands of rows, only where it
    // shows, its solid middle copied without blending when the colour is opaque.
    explicit ShapeCache(SDL_Renderer* r);
    ShapeCache(SDL_Renderer* r, bool bake);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // `paint` draws the shape through the frame it is given; `halfW`/`halfH`
    // bound it in screen pixels around the frame's origin. `id` names the
    // shape apart from its size and turn, which the cache adds itself. The
    // shape lands in `c`, tinted or baked as the renderer draws it fastest.
    void draw(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c, const Paint& paint);
    // The same shape adding `c`'s light to what is under it.
    void addLight(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c, const Paint& paint);
    // A ring of `c`'s light between two radii in screen pixels, where the
    // renderer draws it cheaper than its outline; false elsewhere.
    bool addRing(SDL_FPoint centre, float outer, float inner, Color32 c);
    void endFrame();  // drops shapes not drawn for a while
    // Runs `paints` with nothing drawn, noting the shapes it asks for that
    // are not kept yet, then draws those side by side on worker threads and
    // keeps them: a first frame needs a dozen at once, some a few
    // milliseconds each on the CPU. A `paint` handed to `draw` or `addLight`
    // inside it is kept and run later on a worker, so it must own what it
    // uses (capture by value).
    void prepare(const std::function<void()>& paints);

private:
    static size_t helperThreads();
    struct Entry {
        std::unique_ptr<TintedImage> image;
        long long lastUsed = 0;
        std::vector<ShapeBand> bands;  // empty: copied whole
    };
    void copy(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c, const Paint& paint,
              bool light);
    struct Wanted {
        std::string key;
        Affine frame;
        int w, h;
        Paint paint;
    };
    Entry* make(const std::string& key, const Affine& frame, int w, int h, const Paint& paint);
    Entry* keep(const std::string& key, SDL_Surface* white);  // frees the surface
    void want(const std::string& key, const Affine& frame, int w, int h, bool keepable, const Paint& paint);
    void copyInBands(const Entry& e, SDL_Texture* tex, const SDL_Rect& dst, Color32 c);

    SDL_Renderer* r_;
    bool bake_;
    std::map<std::string, Entry> entries_;
    long long frame_ = 0;
    std::vector<Wanted>* wanted_ = nullptr;  // while preparing
    std::unique_ptr<RingImage> ring_;         // on the software renderer
};

}  // namespace plat::render
