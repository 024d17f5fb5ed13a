#pragma once
// Icons drawn as flat parts in a sprite's box.
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/sprites.h"

namespace plat::render {

// `box` maps the icon's unit square [-0.5, 0.5]^2 to the screen.
void drawIcon(Canvas& canvas, const std::vector<IconPart>& parts, const Affine& box, Color32 c);

}  // namespace plat::render
