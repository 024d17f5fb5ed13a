// What a window at rest sleeps to (Engine::nextDeadline): a condition wait
// sets no deadline until it holds, and a worker's result wakes the loop
// instead of being looked in on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

#include "platform/net/background_call.h"
#include "platform/scene/behaviour.h"
#include "support/engine_fixture.h"

namespace plat::test {
namespace {

using namespace std::chrono_literals;

struct Holder : BehaviourOf<Holder> {};

Routine until(std::function<bool()> condition, bool* done) {
    WaitUntil wait{std::move(condition)};
    co_await wait;
    *done = true;
}

bool asleep(Engine& e) { return std::isinf(e.nextDeadline()); }

// Whether something falls due within `limit` of real time, as a thread's
// news would end a sleeping window's wait.
bool woken(Engine& e, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (e.nextDeadline() > 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class Wake : public EngineTest {
protected:
    Holder& holder() { return scene().create("holder")->addComponent<Holder>(); }
};

TEST_F(Wake, AConditionSetsNoDeadlineUntilItHolds) {
    bool flag = false, done = false;
    holder().startRoutine(until([&flag] { return flag; }, &done), "until");
    runFrames(3);
    EXPECT_TRUE(asleep(engine())) << "a window would wake to look at the condition";
    flag = true;  // as a frame's later work (drawing, the end of the frame) would make it
    EXPECT_EQ(engine().nextDeadline(), 0.f);
    runFrames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(asleep(engine()));
}

TEST_F(Wake, AWorkersResultWakesTheLoopAtOnce) {
    std::promise<void> release;
    auto slot = runInBackground<int>([gate = release.get_future().share()] { return gate.wait(), 7; },
                                     engine().beginRealIo());
    bool done = false;
    holder().startRoutine(until([s = slot.get()] { return s->ready(); }, &done), "result");
    // A result no routine waits on: only the worker's own wake-up can end the sleep.
    std::promise<void> releaseUnwatched;
    auto unwatched = runInBackground<int>(
        [gate = releaseUnwatched.get_future().share()] { return gate.wait(), 8; }, engine().beginRealIo());
    runFrames(3);
    EXPECT_TRUE(asleep(engine())) << "the routine's wait on the worker is looked in on";
    releaseUnwatched.set_value();
    ASSERT_TRUE(woken(engine(), 10s)) << "a worker's result that no wait looks at never woke the loop";
    runFrames(1);
    EXPECT_EQ(unwatched->value(), 8);
    EXPECT_TRUE(asleep(engine()));
    release.set_value();
    ASSERT_TRUE(woken(engine(), 10s)) << "the worker's result never woke the loop";
    runFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(slot->value(), 7);
}

// The component that started it may be gone, and the engine with it.
TEST(WakeAfterTheEngine, AWorkerEndingAfterItsEngineIsGoneWakesNothing) {
    std::promise<void> release;
    std::shared_ptr<Pending<int>> slot;
    {
        TestEngine gone;
        slot = runInBackground<int>([gate = release.get_future().share()] { return gate.wait(), 1; },
                                    gone.engine().beginRealIo());
    }
    release.set_value();
    // The worker holds its own share of the slot until it has ended its operation.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (slot.use_count() > 1 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(slot.use_count(), 1);
    EXPECT_TRUE(slot->ready());
}

}  // namespace
}  // namespace plat::test
