#pragma once
// Renders a scene in software, without a display: screenshots and the
// headless screen capture.
#include "platform/device/device.h"
#include "platform/scene/scene.h"

namespace plat {

// The scene through `camera` as a w x h RGB image; empty (0 x 0) on failure.
RgbImage renderOffscreen(Scene& scene, ObjRef camera, int w, int h);

}  // namespace plat
