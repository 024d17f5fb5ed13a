/*
 * Turns a press and the moves after it into a slider's value; the slider is found once, at the
 * press, and reached through its reference on each later move.
 */
#include "platform/backend/sdl/slider_drag.h"

#include "platform/render/widgets.h"
#include "platform/scene/ui_slider.h"

namespace plat {

void SliderDrag::press(Scene& scene, Vec2 world) {
    grabbed_.reset();
    for (ObjRef ref : scene.allObjects()) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        // The loop runs on after a match, so where tracks overlap the last one in scene order is
        // grabbed.
        if (auto* s = o->getComponent<UISlider>(); s && render::sliderTrack(*o, *s).grabs(world)) grabbed_ = ref;
    }
    move(world);
}

void SliderDrag::move(Vec2 world) {
    GameObject* o = grabbed_.get();
    UISlider* s = o ? o->getComponent<UISlider>() : nullptr;
    if (!s || !o->activeInHierarchy()) {
        grabbed_.reset();
        return;
    }
    render::setSliderFraction(*s, render::sliderTrack(*o, *s).fractionAt(world));
}

}  // namespace plat
