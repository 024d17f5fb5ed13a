/*
 * Gives drawing and dragging one shared geometry: a slider's transform becomes a world-space
 * track, and points and values map to fractions from 0 to 1.
 */
#include "platform/render/widgets.h"

#include <cmath>

namespace plat::render {

SliderTrack sliderTrack(const GameObject& o, const UISlider& s) {
    Vec3 a = o.transformPoint({-s.size.x * 0.5f, 0, 0});
    Vec3 b = o.transformPoint({s.size.x * 0.5f, 0, 0});
    float half = s.size.y * 0.5f * std::fabs(o.lossyScale().y);
    return {a.xy(), b.xy(), half};
}

// On a track from (0,0) to (4,0), the point (3,5) gives 12 / 16 = 0.75; a track of no length gives
// 0 instead of dividing by zero.
float SliderTrack::fractionAt(Vec2 p) const {
    Vec2 d{right.x - left.x, right.y - left.y};
    float len2 = d.x * d.x + d.y * d.y;
    if (len2 <= 0) return 0;
    return clamp01(((p.x - left.x) * d.x + (p.y - left.y) * d.y) / len2);
}

bool SliderTrack::grabs(Vec2 p) const {
    Vec2 d{right.x - left.x, right.y - left.y};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0) return false;
    float along = ((p.x - left.x) * d.x + (p.y - left.y) * d.y) / len;
    float across = std::fabs((p.x - left.x) * d.y - (p.y - left.y) * d.x) / len;
    // A half height of 0.2 reaches 0.3 past each end and to either side.
    float reach = halfHeight * 1.5f;  // generous for a finger or a mouse
    return along >= -reach && along <= len + reach && across <= reach;
}

float sliderFraction(const UISlider& s) {
    // An empty or reversed range reads as 0.
    float span = s.maxValue - s.minValue;
    return span > 0 ? clamp01((s.value() - s.minValue) / span) : 0.f;
}

void setSliderFraction(UISlider& s, float t) { s.setValue(s.minValue + clamp01(t) * (s.maxValue - s.minValue)); }

}  // namespace plat::render
