// The floor the game's window figures are measured against: SDL's video
// start-up and a window of the game's kind (resizable, high-DPI, as tall as
// the game's and exactly 9:16, an accelerated vsync renderer or else the
// software one), one present; with --wait SECONDS it then waits on events for
// that long, as a window with nothing to do.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const double waitSeconds = argc == 3 && std::strcmp(argv[1], "--wait") == 0 ? std::atof(argv[2]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, 1280, 900};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int h = std::max(320, usable.h * 88 / 100) / 16 * 16;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, h * 9 / 16, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare SDL: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 30, 32, 48, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const Uint64 end = SDL_GetTicks64() + Uint64(waitSeconds * 1000);
    for (SDL_Event e; SDL_GetTicks64() < end;) SDL_WaitEventTimeout(&e, int(end - SDL_GetTicks64()));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
