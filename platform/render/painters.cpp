#include "platform/render/painters.h"

#include <algorithm>
#include <cmath>

#include "platform/render/icons.h"
#include "platform/render/sprites.h"
#include "platform/render/widgets.h"

namespace plat::render {
namespace {

using Shape = SpriteDesc::Shape;

// The sprite's box: local unit square [-0.5, 0.5]^2 stretched to its size.
Affine boxOf(const Affine& frame, Vec2 size) {
    return {frame.origin, {frame.ax.x * size.x, frame.ax.y * size.x}, {frame.ay.x * size.y, frame.ay.y * size.y}};
}

float axisLength(SDL_FPoint v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Screen angle (clockwise degrees) of the local x axis.
float screenAngle(const Affine& a) { return std::atan2(a.ax.y, a.ax.x) * 180.f / 3.14159265f; }

std::vector<Vec2> quad(float hw, float hh) { return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}; }

}  // namespace

void Painters::sprite(const GameObject& o, const SpriteRenderer& s) {
    const SpriteDesc* d = spriteDesc(s.sprite);
    if (!d || s.color.a == 0) return;
    Affine frame = view.frame(o);
    Affine box = boxOf(frame, s.size);
    float w = s.size.x, h = s.size.y, small = std::min(w, h);
    switch (d->shape) {
        case Shape::Rect:
            canvas.fillPolygon(roundedPolygon(frame, quad(w / 2, h / 2), 0), s.color);
            break;
        case Shape::RoundedRect:
            canvas.fillPolygon(roundedPolygon(frame, quad(w / 2, h / 2), 0.22f * small), s.color);
            break;
        case Shape::Rhombus:
            canvas.fillPolygon(roundedPolygon(frame, {{0, h / 2}, {w / 2, 0}, {0, -h / 2}, {-w / 2, 0}}, 0.08f * small),
                               s.color);
            break;
        case Shape::Circle:
            canvas.fillPolygon(ellipse(box, {0, 0}, 0.5f), s.color);
            break;
        case Shape::Ring:
            canvas.fillBand(ellipse(box, {0, 0}, 0.5f), ellipse(box, {0, 0}, 0.38f), s.color, true);
            break;
        case Shape::Text: {
            float boxW = axisLength(box.ax), boxH = axisLength(box.ay);
            float cap = 0.46f * boxH;
            float wide = text.width(d->text, cap, d->bold);
            if (wide > 0.78f * boxW) cap *= 0.78f * boxW / wide;
            text.draw(d->text, box.origin, {.capPx = cap, .bold = d->bold, .angleDeg = screenAngle(box), .shadow = true},
                      s.color);
            break;
        }
        case Shape::Icon:
            drawIcon(canvas, d->icon, box, s.color);
            break;
    }
}

void Painters::label(const GameObject& o, const TextLabel& t) {
    Affine frame = view.frame(o);
    float cap = t.fontSize * axisLength(frame.ay);
    float align = t.align == TextLabel::Align::Left ? 0.f : (t.align == TextLabel::Align::Right ? 1.f : 0.5f);
    text.draw(t.text, frame.origin,
              {.capPx = cap, .bold = t.bold, .align = align, .angleDeg = screenAngle(frame), .shadow = t.bold}, t.color);
}

void Painters::slider(const GameObject& o, const UISlider& s) {
    SliderTrack track = sliderTrack(o, s);
    float f = sliderFraction(s);
    Vec3 knob{track.left.x + (track.right.x - track.left.x) * f, track.left.y + (track.right.y - track.left.y) * f,
              o.position().z};
    Affine frame = view.frame(o);
    float hw = s.size.x / 2, hh = s.size.y * 0.18f;
    canvas.fillPolygon(roundedPolygon(frame, quad(hw, hh), hh), {255, 255, 255, 50});
    float filled = -hw + 2 * hw * f;
    if (filled > -hw + hh)
        canvas.fillPolygon(roundedPolygon(frame, {{-hw, -hh}, {filled, -hh}, {filled, hh}, {-hw, hh}}, hh),
                           {255, 202, 64, 255});
    float p = view.pixelsPerUnit, r = s.size.y * 0.5f * std::fabs(o.lossyScale().y);
    Affine at{view.toScreen(knob), {p, 0}, {0, -p}};
    canvas.fillPolygon(ellipse(at, {0, -0.2f * r}, r), {0, 0, 0, 70});  // shadow under the knob
    canvas.fillPolygon(ellipse(at, {0, 0}, r), {255, 255, 255, 255});
}

}  // namespace plat::render
