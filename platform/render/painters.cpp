/*
 * Paints sprites, text labels and sliders. Each painter asks the view for the object's frame on
 * the screen, scales its local sizes through that frame, and passes the result on to the canvas,
 * the text painter or shapes. Sprites split by shape: numbers go to text, plain rectangles
 * straight to the canvas, and the others to shapes with an id and a callback that paints them.
 */
#include "platform/render/painters.h"

#include <algorithm>
#include <cmath>

#include "platform/render/icons.h"
#include "platform/render/sprites.h"
#include "platform/render/widgets.h"
#include "platform/scene/scene.h"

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

// One shape in one colour through a frame.
void paintShape(Canvas& canvas, const SpriteDesc& d, const Affine& frame, Vec2 size, Color32 c) {
    // Shapes with rounded corners go through frame, where a unit is equally long for both sides of
    // the size, so a 4 by 1 box gets the same 0.22 cut along both sides. Circles, rings and icons
    // go through box and stretch with the size.
    Affine box = boxOf(frame, size);
    float w = size.x, h = size.y, small = std::min(w, h);
    switch (d.shape) {
        case Shape::Rect:
            canvas.fillPolygon(roundedPolygon(frame, quad(w / 2, h / 2), 0), c);
            break;
        case Shape::RoundedRect:
            canvas.fillPolygon(roundedPolygon(frame, quad(w / 2, h / 2), 0.22f * small), c);
            break;
        case Shape::Rhombus:
            canvas.fillPolygon(roundedPolygon(frame, {{0, h / 2}, {w / 2, 0}, {0, -h / 2}, {-w / 2, 0}}, 0.08f * small),
                               c);
            break;
        case Shape::Circle:
            canvas.fillPolygon(ellipse(box, {0, 0}, 0.5f), c);
            break;
        case Shape::Ring:
            canvas.fillArc(box, {0, 0}, 0.5f, 0.38f, c);
            break;
        case Shape::Icon:
            drawIcon(canvas, d.iconParts, box, c);
            break;
        // Painters::sprite sends text to number before it gets here.
        case Shape::Text:
            break;
    }
}

// Half extents in screen pixels of a local box of that size.
SDL_FPoint extents(const Affine& f, Vec2 size) {
    float hw = size.x / 2, hh = size.y / 2;
    // Both axes add to each extent once the box is turned: a 2 by 2 box at 45 degrees and one
    // pixel a unit reaches 0.71 + 0.71 = 1.41 each way.
    return {std::fabs(f.ax.x) * hw + std::fabs(f.ay.x) * hh, std::fabs(f.ax.y) * hw + std::fabs(f.ay.y) * hh};
}

}  // namespace

void Painters::sprite(const GameObject& o, const SpriteRenderer& s) {
    const SpriteDesc* d = o.scene().sprites().find(s.sprite);
    if (!d || s.color.a == 0) return;
    Affine frame = view.frame(o);
    if (d->shape == Shape::Text) return number(*d, boxOf(frame, s.size), s.color);
    if (d->shape == Shape::Rect) return paintShape(canvas, *d, frame, s.size, s.color);  // cheap as it is
    SDL_FPoint half = extents(frame, s.size);
    // The id tells shape, icon and size apart; frame and colour are left out of it and passed to
    // draw separately. Anything new that paintShape reads from the sprite belongs in the id too.
    std::string id = std::to_string(int(d->shape)) + d->icon + "|" + std::to_string(s.size.x) + "x" +
                     std::to_string(s.size.y);
    // The callback holds d as a pointer into the sprite table, so it must not be run after that
    // entry is gone.
    shapes.draw(id, frame, half.x, half.y, s.color,
                [d, size = s.size](Canvas& c, const Affine& f, Color32 col) { paintShape(c, *d, f, size, col); });
}

// A piece's number: as large as fits its box, with a soft shadow.
void Painters::number(const SpriteDesc& d, const Affine& box, Color32 c) {
    float boxW = axisLength(box.ax), boxH = axisLength(box.ay);
    // In a box 100 pixels square the capitals are asked for at 46 pixels and the text is held to a
    // width of 78.
    const float cap = text.fittedCap(d.text, 0.46f * boxH, d.bold, 0.78f * boxW);
    text.draw(d.text, box.origin, {.capPx = cap, .bold = d.bold, .angleDeg = screenAngle(box), .shadow = true}, c);
}

void Painters::label(const GameObject& o, const TextLabel& t) {
    Affine frame = view.frame(o);
    // Font size is scaled by the length of the frame's y axis and the width limit by that of its x
    // axis, since the two can differ.
    const float cap = text.fittedCap(t.text, t.fontSize * axisLength(frame.ay), t.bold, t.maxWidth * axisLength(frame.ax));
    float align = t.align == TextLabel::Align::Left ? 0.f : (t.align == TextLabel::Align::Right ? 1.f : 0.5f);
    text.draw(t.text, frame.origin,
              {.capPx = cap, .bold = t.bold, .align = align, .angleDeg = screenAngle(frame), .shadow = t.bold}, t.color);
}

void Painters::slider(const GameObject& o, const UISlider& s) {
    SliderTrack track = sliderTrack(o, s);
    float f = sliderFraction(s);
    // The knob is placed along the track in world space, at the left end for fraction 0 and the
    // right end for 1.
    Vec3 knob{track.left.x + (track.right.x - track.left.x) * f, track.left.y + (track.right.y - track.left.y) * f,
              o.position().z};
    Affine frame = view.frame(o);
    float hw = s.size.x / 2, hh = s.size.y * 0.18f;
    canvas.fillPolygon(roundedPolygon(frame, quad(hw, hh), hh), {255, 255, 255, 50});
    float filled = -hw + 2 * hw * f;
    // A fill no longer than its end radius is left out. For size 4 by 1, hw is 2 and hh 0.18, so
    // the fill starts to show once it passes -1.82, at a fraction of about 0.045.
    if (filled > -hw + hh)
        canvas.fillPolygon(roundedPolygon(frame, {{-hw, -hh}, {filled, -hh}, {filled, hh}, {-hw, hh}}, hh),
                           {255, 202, 64, 255});
    float p = view.pixelsPerUnit, r = s.size.y * 0.5f * std::fabs(o.lossyScale().y);
    // This frame has equal, unturned axes, so the knob stays round even when the object is turned
    // or stretched. The minus sign turns y up into y down, which is why the shadow's negative
    // offset moves it down the screen.
    Affine at{view.toScreen(knob), {p, 0}, {0, -p}};
    canvas.fillPolygon(ellipse(at, {0, -0.2f * r}, r), {0, 0, 0, 70});  // shadow under the knob
    canvas.fillPolygon(ellipse(at, {0, 0}, r), {255, 255, 255, 255});
}

}  // namespace plat::render
