#pragma once
#include <functional>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace plat {

// Slider with a change event bound by the scene. Setting the value raises the
// event only when the value actually changes.
class UISlider final : public ComponentOf<UISlider> {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value() const { return value_; }
    void setValue(float v);  // clamped to [min, max], rounded when wholeNumbers
    std::function<void(float)> onValueChanged;
    Vec2 size{2.4f, 0.3f};

private:
    float value_ = 0;
};

}  // namespace plat
