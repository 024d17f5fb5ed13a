#pragma once
// Drawing of one component each: sprites by their shape, text labels, sliders.
#include "platform/render/canvas.h"
#include "platform/render/shape_cache.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/render/view.h"
#include "platform/scene/render_components.h"
#include "platform/scene/ui_slider.h"

namespace plat::render {

struct Painters {
    Canvas& canvas;
    ShapeCache& shapes;
    TextPainter& text;
    const View& view;

    void sprite(const GameObject& o, const SpriteRenderer& s);
    void label(const GameObject& o, const TextLabel& t);
    void slider(const GameObject& o, const UISlider& s);

private:
    void number(const SpriteDesc& d, const Affine& box, Color32 c);
};

}  // namespace plat::render
