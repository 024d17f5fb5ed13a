#pragma once
// Sliders as drawn and as dragged: one horizontal track per UISlider,
// centred on its object, turned and scaled with it.
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_slider.h"

namespace plat::render {

struct SliderTrack {
    Vec2 left, right;    // world ends of the track
    float halfHeight;    // world half height of the grab area
    // Fraction of the way along the track of the point's projection, clamped.
    float fractionAt(Vec2 world) const;
    bool grabs(Vec2 world) const;  // inside the track's box, knob overhang included
};

SliderTrack sliderTrack(const GameObject& o, const UISlider& s);
float sliderFraction(const UISlider& s);  // the value's place between min and max
// Sets the value at a fraction of the range; the slider raises its change event.
void setSliderFraction(UISlider& s, float t);

}  // namespace plat::render
