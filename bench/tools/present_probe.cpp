// Preloaded into a child process to watch its presents. It writes to the
// file descriptor named by VANTOREL_PRESENT_FD, in nanoseconds of the
// monotonic clock: "first T" when the first SDL_RenderPresent returns, and
// at exit "presents N FIRST LAST". With VANTOREL_REST_FROM=S it also writes
// at exit "rest CPU WALL N": the process's CPU time, the wall time and the
// presents from S seconds after it started to its exit.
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

// Where the rest period starts: set once by the marker thread.
std::atomic<bool> marked{false};
long long markCpu = 0, markWall = 0, markCount = 0;

void say(const char* text, int n) {
    const char* fd = std::getenv("VANTOREL_PRESENT_FD");
    if (fd && n > 0 && write(std::atoi(fd), text, size_t(n)) < 0) std::perror("present probe");
}

void sayCount() {
    char text[96];
    say(text, std::snprintf(text, sizeof text, "presents %lld %lld %lld\n", count.load(), first, last));
}

void sayRest() {
    if (!marked.load()) return;
    char text[96];
    say(text, std::snprintf(text, sizeof text, "rest %lld %lld %lld\n", clockNs(CLOCK_PROCESS_CPUTIME_ID) - markCpu,
                            now() - markWall, count.load() - markCount));
}

// A sleeping thread marks the start of the rest period; it costs nothing
// while it sleeps and is gone long before the program ends.
[[gnu::constructor]] void startMarker() {
    const char* from = std::getenv("VANTOREL_REST_FROM");
    if (!from) return;
    const double seconds = std::atof(from);
    std::atexit(sayRest);
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        markCpu = clockNs(CLOCK_PROCESS_CPUTIME_ID);
        markWall = now();
        markCount = count.load();
        marked.store(true);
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
