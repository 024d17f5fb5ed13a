#pragma once
// A quick side-to-side wiggle of the mouse (button up) reads as shaking the
// phone: four reversals of direction, each after a stroke of a tenth of the
// window width or more, within 0.7 s. A cool-down keeps one wiggle from
// counting twice.
#include <cstdint>
#include <deque>

namespace plat {

class MouseShake {
public:
    // dx: horizontal motion in window pixels; width: the window's width.
    // True on the motion that completes a wiggle.
    bool motion(float dx, int width, uint32_t nowMs);

private:
    std::deque<uint32_t> reversals_;
    float stroke_ = 0;  // signed travel since the last reversal
    uint32_t quietUntil_ = 0;
};

}  // namespace plat
