/*
 * Brings a requested number into the slider's range and reports real changes.
 */
#include "platform/scene/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace plat {

void UISlider::setValue(float v) {
    if (!std::isfinite(v)) {
        logLine("slider: non-finite value ignored");
        return;
    }
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = float(roundHalfEven(v));
    if (v == value_) return;
    // Stored before the callback, so a listener setting the same value again returns early.
    value_ = v;
    if (onValueChanged) onValueChanged(value_);
}

}  // namespace plat
