/*
 * Mixes colours channel by channel and rounds doubles to int, with out-of-range input pinned to
 * the nearest limit.
 */
#include "platform/math.h"

#include <climits>

#include "platform/log.h"

namespace plat {

namespace {
uint8_t mixChannel(uint8_t a, uint8_t b, float t) {
    const float v = float(a) + (float(b) - float(a)) * t;
    // Adding a half before floor rounds to nearest: 0 to 255 at t = 0.5 gives 127.5, stored as
    // 128.
    return uint8_t(std::floor(v + 0.5f));
}
}  // namespace

Color32 lerpColor(Color32 a, Color32 b, float t) {
    t = clamp01(t);
    return {mixChannel(a.r, b.r, t), mixChannel(a.g, b.g, t), mixChannel(a.b, b.b, t), mixChannel(a.a, b.a, t)};
}

int roundHalfEven(double v) {
    // Must come first: NaN fails every comparison below and would reach the int cast, which is
    // undefined for it.
    if (std::isnan(v)) {
        logLine("roundHalfEven: not a number, reading 0");
        return 0;
    }
    const double lower = std::floor(v);
    const double frac = v - lower;
    double r = lower;
    // 2.5 has the even floor 2 and stays there; 3.5 goes up to 4, and -2.5 from floor -3 to -2.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(lower, 2.0) != 0.0)) r = lower + 1.0;
    if (r > double(INT_MAX)) return INT_MAX;
    if (r < double(INT_MIN)) return INT_MIN;
    return int(r);
}

}  // namespace plat
