/*
 * Samples a keyframed curve at a given time, and finds a controller's state by name, the first
 * match winning.
 */
#include "platform/anim/animator.h"

namespace plat {

float AnimCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    // Past both checks a later key exists, which ends the search below; keys must be in time
    // order.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t next = 1;
    while (keys[next].time <= t) ++next;
    const Keyframe& a = keys[next - 1];
    const Keyframe& b = keys[next];
    if (step) return a.value;
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    return a.value + (b.value - a.value) * ((t - a.time) / span);
}

const AnimState* AnimatorController::state(const std::string& name) const {
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace plat
