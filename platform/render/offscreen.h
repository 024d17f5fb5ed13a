#pragma once
// Renders a scene in software, without a display: screenshots and the
// headless screen capture.
#include "platform/device/device.h"
#include "platform/scene/scene.h"

#include <vector>

namespace plat {

// The scene through `camera` as a w x h RGB image; empty (0 x 0) on failure.
RgbImage renderOffscreen(Scene& scene, ObjRef camera, int w, int h);

// Where each drawn text label's capitals land on that w x h image, in
// pixels (y down), for layout checks: what the player reads must not
// overprint other text or spill out of its button.
struct LabelBox {
    ObjRef object;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const LabelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
std::vector<LabelBox> labelBoxes(Scene& scene, ObjRef camera, int w, int h);

}  // namespace plat
