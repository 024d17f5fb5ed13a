#include "platform/backend/sdl/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace plat {

double FramePacer::wait(int targetFps) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / uint64_t(std::clamp(targetFps, 1, 1000));
    uint64_t now = SDL_GetPerformanceCounter();
    if (last_ == 0) last_ = due_ = now;
    if (now + period < due_ || now > due_ + period) due_ = now;  // fell behind, or the clock jumped
    while (now < due_) {
        uint64_t ms = (due_ - now) * 1000 / freq;
        SDL_Delay(uint32_t(std::max<uint64_t>(ms, 1)));
        now = SDL_GetPerformanceCounter();
    }
    due_ += period;
    double seconds = double(now - last_) / double(freq);
    last_ = now;
    return seconds;
}

}  // namespace plat
