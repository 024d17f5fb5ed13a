#pragma once
// The game's button icons, drawn as flat shapes in a sprite's box.
#include <string>

#include "platform/render/canvas.h"

namespace plat::render {

// `box` maps the icon's unit square [-0.5, 0.5]^2 to the screen. Unknown
// names are logged once and drawn as a dot.
void drawIcon(Canvas& canvas, const std::string& name, const Affine& box, Color32 c);

}  // namespace plat::render
