#pragma once
// Where a shape's pixels show and where they are solid white, in bands of
// rows: a copy then blends only the edges and copies the middle plainly.
#include <cstdint>
#include <vector>

namespace plat::render {

struct ShapeBand {
    int y, h;            // rows [y, y + h)
    int x0, x1;          // every pixel that shows lies in columns [x0, x1)
    int solid0, solid1;  // every pixel in [solid0, solid1) is opaque white (empty when equal)
};

// `pixels`: w * h ARGB words, row after row. Rows that show nothing are
// left out.
std::vector<ShapeBand> shapeBands(const std::vector<uint32_t>& pixels, int w, int h, int bandRows);

}  // namespace plat::render
