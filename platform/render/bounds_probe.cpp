/*
 * Gathers the union of the boxes that drawing code reports and rounds it out to whole pixels. Each
 * thread has its own chain of probes: a new one takes over listening and its destructor hands back
 * to the one before, so probes must end in reverse order.
 */
#include "platform/render/bounds_probe.h"

#include <algorithm>
#include <cmath>

namespace plat::render {
namespace {
thread_local BoundsProbe* gListening = nullptr;
constexpr float kSlack = 2;
}  // namespace

BoundsProbe::BoundsProbe() : previous_(gListening) { gListening = this; }
BoundsProbe::~BoundsProbe() { gListening = previous_; }

BoundsProbe* BoundsProbe::listening() { return gListening; }

void BoundsProbe::add(const SDL_FRect& b) {
    // Written as a negation so that NaN sizes are dropped along with empty ones.
    if (!(b.w > 0 && b.h > 0)) return;
    if (!any_) {
        x0_ = b.x, y0_ = b.y, x1_ = b.x + b.w, y1_ = b.y + b.h;
        any_ = true;
        return;
    }
    x0_ = std::min(x0_, b.x), y0_ = std::min(y0_, b.y);
    x1_ = std::max(x1_, b.x + b.w), y1_ = std::max(y1_, b.y + b.h);
}

void BoundsProbe::add(const SDL_Vertex* verts, int count) {
    if (count <= 0) return;
    float ax = verts[0].position.x, ay = verts[0].position.y, bx = ax, by = ay;
    for (int i = 1; i < count; ++i) {
        ax = std::min(ax, verts[i].position.x), ay = std::min(ay, verts[i].position.y);
        bx = std::max(bx, verts[i].position.x), by = std::max(by, verts[i].position.y);
    }
    // A perfectly flat shape gets a tiny size, or the other add would drop it.
    add(SDL_FRect{ax, ay, std::max(bx - ax, 0.01f), std::max(by - ay, 0.01f)});
}

SDL_Rect BoundsProbe::cover() const {
    if (!any_ || !std::isfinite(x0_ + y0_ + x1_ + y1_)) return {0, 0, 0, 0};
    // Clamped before the conversion to int. A span from 10.3 to 12.1 gives 8 to 15, so w is 7.
    const auto lo = [](float v) { return int(std::max(-1e6f, std::floor(v - kSlack))); };
    const auto hi = [](float v) { return int(std::min(1e6f, std::ceil(v + kSlack))); };
    const int x = lo(x0_), y = lo(y0_);
    return {x, y, hi(x1_) - x, hi(y1_) - y};
}

}  // namespace plat::render
