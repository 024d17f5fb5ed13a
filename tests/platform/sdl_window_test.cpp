// The window back end on SDL's dummy video driver (the tests' setting).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/sdl/sdl_backend.h"
#include "support/engine_fixture.h"

namespace {

class SdlWindow : public plat::test::EngineTest {};

// Back from full screen the window may regain its old size with no size
// event: the next frame's view follows the output it is drawn on.
TEST_F(SdlWindow, TheViewFollowsTheOutputWithoutASizeEvent) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // a window that needs no display, unless one is chosen
    std::string error;
    auto window = plat::SdlBackend::open("test", error);
    if (!window) GTEST_SKIP() << "no SDL window here: " << error;
    SDL_SetWindowSize(window->window(), 540, 960);
    window->draw(scene());
    ASSERT_EQ(window->screenWidth(), 540);
    SDL_SetWindowSize(window->window(), 400, 960);
    window->draw(scene());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window->renderer(), &w, &h);
    if (w != 400) GTEST_SKIP() << "this driver keeps the output at " << w << "x" << h;
    EXPECT_EQ(window->screenWidth(), 400);
    EXPECT_EQ(window->screenHeight(), 711);
}

}  // namespace
