#pragma once
// Items of the draw list kept drawn in a texture of their own: the
// background, the board, its cells, walls and titles stay put most of the
// time, and one plain copy of the layer then stands for clearing a region
// and drawing each of them into it again. The layer may leave out items
// that change often, as long as none of those meets an item it holds that
// is drawn later: each pixel still gets its items in draw order.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"

namespace plat {
class Component;
}

namespace plat::render {

class DirtyRegion;

class BaseLayer {
public:
    // An item of the draw list, in draw order, as it looks now.
    struct Look {
        const Component* component;
        uint64_t state;
        SDL_Rect box;  // where it draws
        bool whole;    // drawn whole or not at all
    };

    explicit BaseLayer(SDL_Renderer* r) : r_(r) {}
    ~BaseLayer();
    BaseLayer(const BaseLayer&) = delete;
    BaseLayer& operator=(const BaseLayer&) = delete;

    // Which items of `now` the layer holds; empty when it no longer stands
    // for them as they look and lie.
    std::vector<bool> holds(const std::vector<Look>& now) const;
    // Makes the layer hold the `chosen` items of `now` (drawn by `paint`,
    // index by index) over `background` across `area`: drawn again only
    // where what it holds changes, when it can. False, holding nothing,
    // when no texture can be had.
    bool keep(const std::vector<Look>& now, const std::vector<bool>& chosen, Color32 background,
              const SDL_Rect& area, const std::function<void(size_t)>& paint);
    void forget() { held_.clear(); }
    // Its pixels in `r` onto the current target, replacing what was there.
    void copy(const SDL_Rect& r);

private:
    bool fit(int w, int h);
    bool changes(const std::vector<Look>& now, const std::vector<bool>& chosen, DirtyRegion& out) const;

    SDL_Renderer* r_;
    SDL_Texture* tex_ = nullptr;
    int w_ = 0, h_ = 0;
    SDL_Rect area_{0, 0, 0, 0};
    std::vector<Look> held_;  // in draw order
};

// Of the `settled` items, those a layer can hold: each one that no item
// left out before it meets.
std::vector<bool> layerable(const std::vector<BaseLayer::Look>& now, const std::vector<bool>& settled);

}  // namespace plat::render
