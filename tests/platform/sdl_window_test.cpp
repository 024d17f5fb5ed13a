// The window back end on SDL's dummy video driver (the tests' setting).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/scene/behaviour.h"
#include "support/engine_fixture.h"

namespace {

class SdlWindow : public plat::test::EngineTest {};

struct Holder : plat::BehaviourOf<Holder> {};

plat::Routine firesAt(float seconds, long long* frame, double* gameTime) {
    co_await plat::WaitForSeconds{seconds};
    *frame = plat::Engine::get().time().frameCount;
    *gameTime = plat::Engine::get().time().gameTime;
}

// Nothing drawn changes and no input comes: after the idle second the window
// sleeps through to the routine's deadline, and the one frame it wakes for
// runs the routine at its game time, the slept time counted in full.
TEST_F(SdlWindow, AtRestSleepsUntilARoutineIsDue) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    auto window = plat::SdlBackend::open("test", error);
    if (!window) GTEST_SKIP() << "no SDL window here: " << error;
    constexpr float kDue = 1.6f;
    long long firedFrame = 0, firstRest = 0;
    double firedAt = 0;
    scene().create("holder")->addComponent<Holder>().startRoutine(firesAt(kDue, &firedFrame, &firedAt), "due");
    window->draw(scene());  // the first frame presents: activity
    while (firedFrame == 0 && engine().time().realTime < 2 * kDue) {
        plat::Input events;  // the window's own events: a queue left full ends every wait at once
        window->pollInput(events);
        const auto paced = window->pace(60);
        if (paced.rested > 0 && firstRest == 0) firstRest = engine().time().frameCount + 1;
        engine().frame(float(paced.frame), float(paced.rested));
        window->draw(scene());
    }
    ASSERT_NE(firedFrame, 0) << "the routine never ran";
    EXPECT_EQ(firedFrame, firstRest) << "the rest ended before the deadline, or never began";
    EXPECT_GE(firedAt, kDue - 1e-4);
    EXPECT_LT(firedAt, kDue + 0.5);  // a busy machine may wake it late, never early
    // About a second of frames at the full rate, then the one it woke for.
    EXPECT_LT(firedFrame, long(60 * kDue));
}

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
