#pragma once
// Checks shared by the audio devices on what a caller asks a voice to do.
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/math.h"

namespace plat {

// Pitch must be positive: a voice's playing time is its clip length / pitch.
inline float sanePitch(float pitch) {
    if (std::isfinite(pitch) && pitch > 0) return pitch;
    logLine("audio: pitch " + std::to_string(pitch) + " is not positive; playing at 1");
    return 1.f;
}

inline float saneVolume(float volume) { return std::isfinite(volume) ? clamp01(volume) : 0.f; }

}  // namespace plat
