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

plat::Routine firesAt(const plat::Time* time, float seconds, long long* frame, double* gameTime) {
    co_await plat::WaitForSeconds{seconds};
    *frame = time->frameCount;
    *gameTime = time->gameTime;
}

// Runs the window's loop (its own events polled, paced, a frame, a draw)
// until `done` or twice `limit` seconds of real time; `paced` sees each pace.
template <class Done, class Paced>
void runWindow(plat::SdlBackend& window, plat::Engine& engine, double limit, Done done, Paced paced) {
    window.draw(engine.scene());  // the first frame presents: activity
    while (!done() && engine.time().realTime < 2 * limit) {
        plat::Input events;  // the window's own events: a queue left full ends every wait at once
        window.pollInput(events);
        const auto p = window.pace(60);
        paced(p);
        engine.frame(float(p.frame), float(p.rested));
        window.draw(engine.scene());
    }
}

std::unique_ptr<plat::SdlBackend> dummyWindow(std::string& error) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // a window that needs no display, unless one is chosen
    return plat::SdlBackend::open("test", error);
}

// Nothing drawn changes and no input comes: after the idle second the window
// sleeps through to the routine's deadline, and the one frame it wakes for
// runs the routine at its game time, the slept time counted in full.
TEST_F(SdlWindow, AtRestSleepsUntilARoutineIsDue) {
    std::string error;
    auto window = dummyWindow(error);
    if (!window) GTEST_SKIP() << "no SDL window here: " << error;
    window->attach(&engine());  // its events go to the test's engine
    constexpr float kDue = 1.6f;
    long long firedFrame = 0, firstRest = 0;
    double firedAt = 0;
    scene().create("holder")->addComponent<Holder>().startRoutine(firesAt(&engine().time(), kDue, &firedFrame, &firedAt), "due");
    runWindow(*window, engine(), kDue, [&] { return firedFrame != 0; }, [&](const plat::SdlBackend::Paced& p) {
        if (p.rested > 0 && firstRest == 0) firstRest = engine().time().frameCount + 1;
    });
    ASSERT_NE(firedFrame, 0) << "the routine never ran";
    EXPECT_EQ(firedFrame, firstRest) << "the rest ended before the deadline, or never began";
    EXPECT_GE(firedAt, kDue - 1e-4);
    EXPECT_LT(firedAt, kDue + 0.5);  // a busy machine may wake it late, never early
    // About a second of frames at the full rate, then the one it woke for.
    EXPECT_LT(firedFrame, long(60 * kDue));
}

plat::Routine postsAt(plat::Engine* engine, float seconds, plat::SdlBackend& window, long long* frame) {
    co_await plat::WaitForSeconds{seconds};
    *frame = engine->time().frameCount;
    engine->post([] {});
    window.wake();  // as the engine does for a task posted to the window's own engine
}

// A task posted to a window at rest (a worker's reply) runs in a frame of
// its own and the window sleeps again: the wake is no input, which would
// keep the window at the full rate for a second.
TEST_F(SdlWindow, APostedTaskLetsTheWindowSleepAgain) {
    std::string error;
    auto window = dummyWindow(error);
    if (!window) GTEST_SKIP() << "no SDL window here: " << error;
    window->attach(&engine());  // its events go to the test's engine
    long long postedFrame = 0, firedFrame = 0;
    double firedAt = 0;
    plat::Behaviour& holder = scene().create("holder")->addComponent<Holder>();
    holder.startRoutine(postsAt(&engine(), 1.4f, *window, &postedFrame), "posts");
    holder.startRoutine(firesAt(&engine().time(), 2.2f, &firedFrame, &firedAt), "due");
    runWindow(*window, engine(), 2.2, [&] { return firedFrame != 0; }, [](const plat::SdlBackend::Paced&) {});
    ASSERT_NE(postedFrame, 0);
    ASSERT_NE(firedFrame, 0);
    EXPECT_LE(firedFrame - postedFrame, 4) << "the window ran on at the full rate after the task";
}

// Back from full screen the window may regain its old size with no size
// event: the next frame's view follows the output it is drawn on.
TEST_F(SdlWindow, TheViewFollowsTheOutputWithoutASizeEvent) {
    std::string error;
    auto window = dummyWindow(error);
    if (!window) GTEST_SKIP() << "no SDL window here: " << error;
    window->attach(&engine());  // its events go to the test's engine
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
