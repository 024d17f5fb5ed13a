#include "platform/backend/sdl/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat {

double FramePacer::wait(int targetFps, bool wakeOnEvent) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / uint64_t(std::clamp(targetFps, 1, 1000));
    uint64_t now = SDL_GetPerformanceCounter();
    if (last_ == 0) last_ = due_ = now;
    if (now + period < due_ || now > due_ + period) due_ = now;  // fell behind, or the clock jumped
    while (now < due_) {
        const uint64_t ms = std::max<uint64_t>((due_ - now) * 1000 / freq, 1);
        if (wakeOnEvent && SDL_WaitEventTimeout(nullptr, int(ms)) == 1) {  // left in the queue for the frame
            due_ = SDL_GetPerformanceCounter();
            break;
        }
        if (!wakeOnEvent) SDL_Delay(uint32_t(ms));
        now = SDL_GetPerformanceCounter();
    }
    due_ += period;
    double seconds = double(now - last_) / double(freq);
    last_ = now;
    return seconds;
}

// SDL's timeout counts whole milliseconds on a coarse clock and may end a
// little early: the wait goes on until the deadline has really passed.
double FramePacer::rest(double seconds) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    if (last_ == 0) last_ = now;
    if (!std::isfinite(seconds)) SDL_WaitEvent(nullptr);  // left in the queue for the frame
    const uint64_t until = std::isfinite(seconds) ? now + uint64_t(std::clamp(seconds, 0.0, 86400.0) * double(freq)) : now;
    while (now < until) {
        const double left = std::ceil(double(until - now) * 1000 / double(freq));
        if (SDL_WaitEventTimeout(nullptr, int(std::min(left, double(INT32_MAX)))) == 1) break;
        now = SDL_GetPerformanceCounter();
    }
    now = SDL_GetPerformanceCounter();
    const double elapsed = double(now - last_) / double(freq);
    last_ = due_ = now;
    return elapsed;
}

}  // namespace plat
