// Preloaded into a child process to watch its presents. It writes to the
// file descriptor named by VANTOREL_PRESENT_FD, in nanoseconds of the
// monotonic clock: "first T" when the first SDL_RenderPresent returns, and
// at exit "presents N FIRST LAST". With VANTOREL_REST="FROM LENGTH" (seconds)
// it also writes, LENGTH seconds after the first FROM, "rest CPU WALL N":
// the process's CPU time (every thread), the wall time and the presents of
// that span.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Present = void (*)(SDL_Renderer*);

std::atomic<long long> count{0};
long long first = 0, last = 0;

long long clockNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}
long long now() { return clockNs(CLOCK_MONOTONIC); }

void say(const char* text, int n) {
    const char* fd = std::getenv("VANTOREL_PRESENT_FD");
    if (fd && n > 0 && write(std::atoi(fd), text, size_t(n)) < 0) std::perror("present probe");
}

void sayCount() {
    char text[96];
    say(text, std::snprintf(text, sizeof text, "presents %lld %lld %lld\n", count.load(), first, last));
}

// A sleeping thread measures the span; it costs nothing while it sleeps.
[[gnu::constructor]] void startRestWatch() {
    double from = 0, length = 0;
    const char* rest = std::getenv("VANTOREL_REST");
    if (!rest || std::sscanf(rest, "%lf %lf", &from, &length) != 2) return;
    std::thread([from, length] {
        std::this_thread::sleep_for(std::chrono::duration<double>(from));
        const long long cpu = clockNs(CLOCK_PROCESS_CPUTIME_ID), wall = now(), presents = count.load();
        std::this_thread::sleep_for(std::chrono::duration<double>(length));
        char text[96];
        say(text, std::snprintf(text, sizeof text, "rest %lld %lld %lld\n", clockNs(CLOCK_PROCESS_CPUTIME_ID) - cpu,
                                now() - wall, count.load() - presents));
    }).detach();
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
