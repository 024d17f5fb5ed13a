/*
 * Scans a shape row by row and merges neighbouring rows into bands, widening the showing columns
 * to cover each row and narrowing the solid ones to what all share.
 */
#include "platform/render/shape_bands.h"

#include <algorithm>

namespace plat::render {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

struct Row {
    int x0 = 0, x1 = 0;          // showing: x0 < x1
    int solid0 = 0, solid1 = 0;  // the longest run of opaque white
};

Row rowOf(const uint32_t* px, int w) {
    Row r;
    int first = -1, last = -1, runStart = 0;
    for (int x = 0; x < w; ++x) {
        if (px[x] >> 24) {
            if (first < 0) first = x;
            last = x;
        }
        if (px[x] != kOpaqueWhite) {
            runStart = x + 1;
        } else if (x + 1 - runStart > r.solid1 - r.solid0) {
            // Only a longer run replaces the kept one, so of equals the leftmost stays.
            r.solid0 = runStart, r.solid1 = x + 1;
        }
    }
    if (first >= 0) r.x0 = first, r.x1 = last + 1;
    return r;
}

}  // namespace

std::vector<ShapeBand> shapeBands(const std::vector<uint32_t>& pixels, int w, int h, int bandRows) {
    std::vector<ShapeBand> bands;
    if (w <= 0 || h <= 0 || pixels.size() != size_t(w) * size_t(h)) return bands;
    bool open = false;
    for (int y = 0; y < h; ++y) {
        const Row r = rowOf(pixels.data() + size_t(y) * size_t(w), w);
        if (r.x0 == r.x1) {
            open = false;
            continue;
        }
        // An empty row or a full band forces a new one: 70 showing rows at 32 give 32, 32 and 6.
        if (!open || bands.back().h == bandRows) {
            bands.push_back({y, 0, r.x0, r.x1, r.solid0, r.solid1});
            open = true;
        }
        ShapeBand& b = bands.back();
        ++b.h;
        b.x0 = std::min(b.x0, r.x0), b.x1 = std::max(b.x1, r.x1);
        // Runs [2, 8) and [5, 12) leave [5, 8); once rows share nothing, the band's run stays
        // empty.
        b.solid0 = std::max(b.solid0, r.solid0), b.solid1 = std::min(b.solid1, r.solid1);
        if (b.solid1 <= b.solid0) b.solid0 = b.solid1 = b.x0;
    }
    return bands;
}

}  // namespace plat::render
