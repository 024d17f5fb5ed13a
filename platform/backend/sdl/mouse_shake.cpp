/*
 * Sums horizontal motion into strokes and reports a shake once enough long strokes have been
 * reversed within a short window.
 */
#include "platform/backend/sdl/mouse_shake.h"

#include <cmath>

namespace plat {
namespace {

constexpr uint32_t kWindowMs = 700;
constexpr uint32_t kCoolDownMs = 1000;
constexpr size_t kReversals = 4;
constexpr float kStrokeShare = 0.1f;

}  // namespace

bool MouseShake::motion(float dx, int width, uint32_t now) {
    if (dx == 0) return false;
    float minStroke = kStrokeShare * float(width > 0 ? width : 1);
    bool reversed = (dx > 0) != (stroke_ > 0) && stroke_ != 0;
    if (reversed) {
        // In a 500-pixel window, a stroke shorter than 50 pixels is not counted, yet its reversal
        // still restarts the travel.
        if (std::fabs(stroke_) >= minStroke) reversals_.push_back(now);
        stroke_ = 0;
    }
    stroke_ += dx;
    while (!reversals_.empty() && now - reversals_.front() > kWindowMs) reversals_.pop_front();
    if (reversals_.size() < kReversals || now < quietUntil_) return false;
    reversals_.clear();
    quietUntil_ = now + kCoolDownMs;
    return true;
}

}  // namespace plat
