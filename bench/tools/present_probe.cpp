// Preloaded into a child process to watch its presents. It writes to the
// file descriptor named by VANTOREL_PRESENT_FD, in nanoseconds of the
// monotonic clock: "first T" when the first SDL_RenderPresent returns, and
// at exit "presents N FIRST LAST".
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Present = void (*)(SDL_Renderer*);

long long count = 0, first = 0, last = 0;

long long now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void say(const char* text, int n) {
    const char* fd = std::getenv("VANTOREL_PRESENT_FD");
    if (fd && n > 0 && write(std::atoi(fd), text, size_t(n)) < 0) std::perror("present probe");
}

void sayCount() {
    char text[96];
    say(text, std::snprintf(text, sizeof text, "presents %lld %lld %lld\n", count, first, last));
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    last = now();
    if (count++ > 0) return;
    first = last;
    char text[48];
    say(text, std::snprintf(text, sizeof text, "first %lld\n", first));
    std::atexit(sayCount);
}
