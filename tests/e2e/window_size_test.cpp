// The window under Xvfb, which has no window manager: F11 twice must give
// the window the size it had, and the renderer must draw at that size, not
// at the display's.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/backend/sdl/sdl_backend.h"
#include "support/game_fixture.h"
#include "support/scratch_folder.h"
#include "xvfb_server.h"

namespace {

// Compares an SDL window's size and its renderer's output size before and after two synthetic F11
// presses. Key events wait in SDL's queue until run() polls them, so frames follow each press
// before anything is measured. The X server and the game are declared before the window and so
// outlive it.
struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// Found by argument-dependent lookup, so a failed EXPECT_EQ prints 640x480 rather than raw bytes.
std::ostream& operator<<(std::ostream& o, const Size& s) { return o << s.w << "x" << s.h; }

void run(plat::SdlBackend& window, plat::Scene& scene, int frames) {
    plat::Input input;
    for (int i = 0; i < frames; ++i) {
        window.pollInput(input);
        window.draw(scene);
        // Gives the X server time to act on a resize: 30 frames last at least 300 ms.
        SDL_Delay(10);
    }
}

void pressF11(plat::SdlBackend& window) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window.window());
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
}

TEST(WindowSize, FullScreenTwiceGivesTheWindowAndItsDrawingTheirSizeBack) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    const vantorel::test::ScratchFolder folder("window-size-test-");
    ASSERT_FALSE(folder.dir().empty());
    vantorel::test::XvfbServer x(folder.path("xvfb.log"));
    if (!x.takesClients(std::chrono::seconds(10))) GTEST_SKIP() << "no X server took a client: " << x.problem();
    // Set before the window opens, because SDL reads both variables when its video subsystem
    // starts.
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    vantorel::test::GameHarness game;
    std::string error;
    auto window = plat::SdlBackend::open("window size", error);
    ASSERT_TRUE(window) << error;
    window->attach(&game.engine());  // its events go to the game's engine
    const auto sizes = [&] {
        Size win, out;
        SDL_GetWindowSize(window->window(), &win.w, &win.h);
        SDL_GetRendererOutputSize(window->renderer(), &out.w, &out.h);
        return std::pair{win, out};
    };
    // Lets the new window settle before its sizes become the baseline.
    run(*window, game.scene(), 20);
    const auto [win, out] = sizes();
    const int screenW = window->screenWidth();
    for (int i = 0; i < 2; ++i) {
        pressF11(*window);
        run(*window, game.scene(), 30);
    }
    // This mask contains the SDL_WINDOW_FULLSCREEN bit, so either full-screen mode fails here.
    EXPECT_FALSE(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(sizes().first, win);
    EXPECT_EQ(sizes().second, out);
    EXPECT_EQ(window->screenWidth(), screenW);
}

}  // namespace
