#include "platform/backend/sdl/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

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

}  // namespace plat
