/*
 * Keeps a texture with some draw-list items already painted, and works out whether it still
 * matches the list or which parts need painting again. layerable picks the items a layer can hold,
 * keep paints the chosen ones, holds compares a later list with them, and copy puts the pixels on
 * the current target. held_ records what the texture shows; it is emptied before the pixels are
 * touched and filled again only after painting, so a failure midway leaves a layer that claims
 * nothing.
 */
#include "platform/render/base_layer.h"

#include <algorithm>
#include <unordered_map>

#include "platform/render/dirty_region.h"
#include "platform/render/render_target.h"

namespace plat::render {
namespace {

// The box is not compared: an item that only moved passes as the same unless its state changed
// too.
bool same(const BaseLayer::Look& a, const BaseLayer::Look& b) {
    return a.component == b.component && a.state == b.state;
}

// No item left out meets one held that is drawn after it.
bool inDrawOrder(const std::vector<BaseLayer::Look>& now, const std::vector<bool>& held) {
    for (size_t j = 0; j < now.size(); ++j) {
        if (held[j]) continue;
        for (size_t k = j + 1; k < now.size(); ++k)
            if (held[k] && overlaps(now[j].box, now[k].box)) return false;
    }
    return true;
}

}  // namespace

std::vector<bool> layerable(const std::vector<BaseLayer::Look>& now, const std::vector<bool>& settled) {
    std::vector<bool> chosen(now.size(), false);
    std::vector<SDL_Rect> leftOut;
    for (size_t i = 0; i < now.size(); ++i) {
        const SDL_Rect& box = now[i].box;
        // An item refused here blocks later ones in turn: if A is unsettled, B meets A and C meets
        // only B, all three are left out.
        chosen[i] = settled[i] && std::none_of(leftOut.begin(), leftOut.end(),
                                               [&](const SDL_Rect& r) { return overlaps(r, box); });
        if (!chosen[i]) leftOut.push_back(box);
    }
    return chosen;
}

BaseLayer::~BaseLayer() {
    if (tex_) SDL_DestroyTexture(tex_);
}

std::vector<bool> BaseLayer::holds(const std::vector<Look>& now) const {
    if (held_.empty()) return {};
    std::vector<bool> held(now.size(), false);
    size_t next = 0;
    // Matches held_ in order, skipping items the layer lacks: held A, C against now A, B, C gives
    // true, false, true, while now C, A never reaches C and gives no match.
    for (size_t i = 0; i < now.size() && next < held_.size(); ++i)
        if (same(now[i], held_[next])) held[i] = true, ++next;
    if (next == held_.size() && inDrawOrder(now, held)) return held;
    return {};
}

bool BaseLayer::fit(int w, int h) {
    if (tex_ && w == w_ && h == h_) return true;
    held_.clear();
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    w_ = w, h_ = h;
    // Without blending, copy replaces the target's pixels instead of mixing with them.
    if (tex_) SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_NONE);
    return tex_ != nullptr;
}

// Where the layer's pixels differ from those of the `chosen` items: the
// places of what it holds and leaves, or takes; false when the items it
// keeps are drawn in another order, so that all of it is drawn again.
bool BaseLayer::changes(const std::vector<Look>& now, const std::vector<bool>& chosen, DirtyRegion& out) const {
    std::unordered_map<const Component*, size_t> was;
    for (size_t k = 0; k < held_.size(); ++k) was.emplace(held_[k].component, k);
    std::vector<bool> kept(held_.size(), false);
    size_t last = 0;
    bool first = true;
    for (size_t i = 0; i < now.size(); ++i) {
        if (!chosen[i]) continue;
        auto it = was.find(now[i].component);
        // A changed item adds its new box here; its old one stays unmarked in `kept` and is added
        // below, so both places are redrawn.
        if (it == was.end() || !same(held_[it->second], now[i])) {
            out.add(now[i].box);
            continue;
        }
        // Held A, B against now B, A gives the indexes 1, then 0: the fall shows that the order
        // changed.
        if (!first && it->second < last) return false;
        first = false, last = it->second, kept[it->second] = true;
    }
    for (size_t k = 0; k < held_.size(); ++k)
        if (!kept[k]) out.add(held_[k].box);
    // Repeats until nothing grows, as taking in one whole item can make the region reach another.
    // takeWhole stands left of `|| grew` so that it still runs after an earlier item grew the
    // region.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < now.size(); ++i) grew = (chosen[i] && now[i].whole && out.takeWhole(now[i].box)) || grew;
    }
    return true;
}

bool BaseLayer::keep(const std::vector<Look>& now, const std::vector<bool>& chosen, Color32 background,
                     const SDL_Rect& area, const std::function<void(size_t)>& paint) {
    DirtyRegion redraw;
    const bool sameArea = SDL_RectEquals(&area_, &area);
    // The size includes the offset, so that layer and screen share coordinates and copy can use
    // one rectangle for both: an area at 10, 20 of 300 by 200 needs 310 by 220. A new texture also
    // empties held_, which forces a full redraw below.
    if (!fit(area.x + area.w, area.y + area.h)) return false;
    // The reset discards boxes that changes added before it gave up.
    if (held_.empty() || !sameArea || !changes(now, chosen, redraw)) redraw = {}, redraw.add(area);
    held_.clear();
    area_ = area;
    DrawingInto into(r_, tex_);
    if (!into.ok()) return false;
    for (SDL_Rect r : redraw.rects()) {
        if (!SDL_IntersectRect(&r, &area, &r)) continue;
        // Keeps an item that reaches beyond this rectangle from painting over pixels that are
        // still right.
        SDL_RenderSetClipRect(r_, &r);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, background.r, background.g, background.b, 255);
        SDL_RenderFillRect(r_, &r);
        for (size_t i = 0; i < now.size(); ++i)
            if (chosen[i] && overlaps(now[i].box, r)) paint(i);
    }
    for (size_t i = 0; i < now.size(); ++i)
        if (chosen[i]) held_.push_back(now[i]);
    return true;
}

void BaseLayer::copy(const SDL_Rect& r) { SDL_RenderCopy(r_, tex_, &r, &r); }

}  // namespace plat::render
