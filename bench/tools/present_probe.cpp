// Preloaded into a child process to watch its presents. It writes to the
// file descriptor named by VANTOREL_PRESENT_FD, in nanoseconds of the
// monotonic clock: "first T" when the first SDL_RenderPresent returns, and
// at exit "presents T1 T2 ...", every present's end. It starts no thread
// and wakes for nothing: a window at rest costs the same with it as without,
// and its CPU over a span is read from outside (bench/process_run.cpp).
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Present = void (*)(SDL_Renderer*);

std::vector<long long>& times() {
    static std::vector<long long> t;
    return t;
}

long long now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void say(const std::string& text) {
    const char* fd = std::getenv("VANTOREL_PRESENT_FD");
    if (fd && write(std::atoi(fd), text.data(), text.size()) < 0) std::perror("present probe");
}

void sayTimes() {
    std::string text = "presents";
    for (long long t : times()) text += " " + std::to_string(t);
    say(text + "\n");
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    times().push_back(now());
    if (times().size() > 1) return;
    say("first " + std::to_string(times().front()) + "\n");
    std::atexit(sayTimes);
}
