/*
 * Runs the engine frame by frame and checks what happens in a frame and in which order.
 * Behaviours, routines, posted tasks and the draw hook append to one log, which is compared as a
 * list of strings. Further tests cover the clock, tasks posted from another thread, the camera's
 * mapping between screen and world, and engines that live one after another or side by side. The
 * last ones pin the results of the random, rounding and colour helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/log.h"
#include "platform/render/sprites.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/render_components.h"
#include "support/engine_fixture.h"

namespace plat {
namespace {

// The log pointer must be set before the first frame, since the handlers use it unchecked;
// recorder() below does so right after adding the component.
struct Recorder : BehaviourOf<Recorder> {
    std::vector<std::string>* log = nullptr;
    std::function<void(Recorder&)> onUpdate;
    void start() override { log->push_back("start " + gameObject().name()); }
    void update() override {
        log->push_back("update " + gameObject().name());
        if (onUpdate) onUpdate(*this);
    }
    void onFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void onQuit() override { log->push_back("quit " + std::to_string(engine().quitRequested())); }
};

// The part before co_await runs in the frame that starts the routine, after the update that
// started it; the rest runs once that frame is drawn.
Routine logStep(std::vector<std::string>* log) {
    log->push_back("routine");
    co_await WaitEndOfFrame{};
    log->push_back("end of frame");
}

class EngineLoopTest : public test::EngineTest {
protected:
    Recorder& recorder(const std::string& name) {
        Recorder& r = scene().create(name)->addComponent<Recorder>();
        r.log = &log;
        return r;
    }
    std::vector<std::string> log;
};

TEST_F(EngineLoopTest, OneFrameRunsItsStepsInOrder) {
    Recorder& a = recorder("a");
    ObjRef doomed = scene().create("doomed");
    a.onUpdate = [this, doomed, first = true](Recorder& self) mutable {
        if (!first) return;
        first = false;
        self.startRoutine(logStep(&log), "step");
        // The first draw already finds the object gone, so a destroy asked for during update takes
        // effect before drawing.
        scene().destroy(doomed);
        recorder("late");  // starts next frame, before its first update
    };
    backend().drawHook = [this, doomed](Scene&) { log.push_back(doomed.alive() ? "draw with doomed" : "draw"); };
    // Neither the task nor the focus change acts at once. Both wait for the frame, where they come
    // ahead of start and update.
    engine().post([this] { log.push_back("task"); });
    backend().sendFocus(false);
    runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"task", "blur", "start a", "update a", "routine", "draw", "end of frame",
                                             "start late", "update a", "update late", "draw"}));
}

TEST_F(EngineLoopTest, DisabledBehavioursNeitherStartNorUpdate) {
    Recorder& r = recorder("r");
    r.enabled = false;
    runFrames(2);
    EXPECT_TRUE(log.empty());
    // The start was held back, not lost: it runs in the first enabled frame, just before the
    // update.
    r.enabled = true;
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start r", "update r"}));
}

TEST_F(EngineLoopTest, QuitRunsTheHandlersBeforeTheFlagIsSet) {
    recorder("r");
    runFrames(1);
    log.clear();
    backend().sendQuit();
    EXPECT_FALSE(engine().quitRequested());
    runFrames(1);
    // The handler sees the flag still unset, and "quit 0" at the front shows that it ran before
    // that frame's update.
    EXPECT_EQ(log.front(), "quit 0");
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(EngineLoopTest, GameTimeIsTheCappedFrameTimeScaled) {
    Time& t = engine().time();
    struct Case {
        float frame, scale, expectDelta, expectUnscaled;
    };
    // The cap of 0.1 comes first, then the scale: 2.0 gives 0.1, and 0.05 at half speed gives
    // 0.025. The unscaled delta is capped too but ignores the scale. Negative and NaN frame times
    // count as 0.
    for (const Case& c : {Case{1 / 60.f, 1, 1 / 60.f, 1 / 60.f}, Case{2.0f, 1, 0.1f, 0.1f}, Case{0.05f, 0.5f, 0.025f, 0.05f},
                          Case{0.05f, 0, 0, 0.05f}, Case{-1, 1, 0, 0}, Case{NAN, 1, 0, 0}}) {
        t.timeScale = c.scale;
        const double before = t.gameTime;
        engine().frame(c.frame);
        EXPECT_FLOAT_EQ(t.deltaTime, c.expectDelta) << c.frame << " x " << c.scale;
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, c.expectUnscaled);
        EXPECT_FLOAT_EQ(float(t.gameTime - before), c.expectDelta);
    }
}

TEST_F(EngineLoopTest, PostedTasksRunOnTheGameThreadAtTheNextFrame) {
    std::thread::id ranOn;
    std::thread worker([this, &ranOn] { engine().post([&ranOn] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // A default id belongs to no thread, so the task has not run yet, although the worker that
    // posted it has finished.
    EXPECT_EQ(ranOn, std::thread::id());
    runFrames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(EngineLoopTest, ScreenAndWorldMeetThroughTheMainCamera) {
    ObjRef cam = scene().create("camera");
    cam->setPosition({1, 2, -10});
    cam->addComponent<Camera>().orthographicSize = 5;
    engine().setMainCamera(cam);
    backend().setScreenSize(540, 960);

    const Vec3 centre = engine().screenToWorld({270, 480});
    EXPECT_NEAR(centre.x, 1, 1e-4f);
    EXPECT_NEAR(centre.y, 2, 1e-4f);
    EXPECT_NEAR(engine().screenToWorld({270, 960}).y, 7, 1e-4f);  // top edge: half the view height up
    // Ten world units fill 960 pixels, so one is 96. The point lies 0.5 right of and 1.5 below the
    // camera, which puts it at 270 + 48 = 318 and 480 - 144 = 336; screen y grows upwards.
    const Vec2 back = engine().worldToScreen({1.5f, 0.5f, 0});
    EXPECT_NEAR(engine().screenToWorld(back).x, 1.5f, 1e-4f);
    EXPECT_NEAR(engine().screenToWorld(back).y, 0.5f, 1e-4f);

    backend().touchWorld(TouchPhase::Began, {1.5f, 0.5f, 0});
    backend().setAcceleration({0.5f, -0.5f, 0});
    runFrames(1);
    ASSERT_EQ(engine().input().touchCount(), 1);
    EXPECT_EQ(engine().input().touch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(engine().input().touch(0).position.x, back.x, 1e-3f);
    EXPECT_FLOAT_EQ(engine().input().acceleration.x, 0.5f);
    runFrames(1);  // scripted input lasts one frame
    EXPECT_EQ(engine().input().touchCount(), 0);
    EXPECT_EQ(engine().input().acceleration, (Vec3{0, -1, 0}));
}

TEST(EngineLifetime, EnginesComeAndGoOneAtATime) {
    ObjRef previous;
    for (int i = 0; i < 3; ++i) {
        test::TestEngine env;
        ObjRef o = env.scene().create("o");
        EXPECT_TRUE(o.alive());
        // A handle kept from the engine before must not resolve to the new object that now fills
        // its slot.
        EXPECT_FALSE(previous.alive());  // same slot, earlier engine
        previous = o;
    }
    EXPECT_EQ(previous.scene(), nullptr);
}

// Counts its own routine's steps, one a frame, through its own engine's clock.
struct Ticker : BehaviourOf<Ticker> {
    std::vector<long long> frames;
    void start() override { startRoutine(tick(this), "tick"); }
    // The component is passed as a parameter because a coroutine keeps copies of its parameters in
    // its own frame, where they last across each co_await.
    static Routine tick(Ticker* self) {
        for (;;) {
            self->frames.push_back(self->engine().time().frameCount);
            co_await WaitNextFrame{};
        }
    }
};

// Two engines in one process keep apart their objects (a handle resolves
// in its own scene even where both use the same slot), their routines'
// frames, their sprite and layer tables; one going leaves the other running.
TEST(EngineLifetime, TwoEnginesRunSideBySideAndApart) {
    // Held by pointer so that it can be destroyed midway while b goes on.
    auto a = std::make_unique<test::TestEngine>();
    test::TestEngine b;
    const ObjRef inA = a->scene().create("in a"), inB = b.scene().create("in b");
    ASSERT_EQ(inA.index(), inB.index());
    EXPECT_EQ(inA->name(), "in a");
    EXPECT_EQ(inB->name(), "in b");
    EXPECT_EQ(&inB->scene(), &b.scene());
    Ticker& ta = inA->addComponent<Ticker>();
    Ticker& tb = inB->addComponent<Ticker>();
    EXPECT_EQ(&ta.engine(), &a->engine());

    // Unequal frame counts, 6 against 3, would show up a clock shared by both engines.
    for (int i = 0; i < 3; ++i) {
        a->runFrames(2);
        b.runFrames(1);
    }
    EXPECT_EQ(ta.frames, (std::vector<long long>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tb.frames, (std::vector<long long>{1, 2, 3}));

    a->scene().sprites().add({});
    EXPECT_EQ(b.scene().sprites().find(0), nullptr);
    a->scene().layers().index("only in a");
    EXPECT_EQ(b.scene().layers().index("in b too"), 1);

    a.reset();
    EXPECT_FALSE(inA.alive());
    b.runFrames(2);
    ASSERT_TRUE(inB.alive());
    EXPECT_EQ(tb.frames.back(), 5);
}

TEST(RandomDraws, SameSeedSameSequenceAndEveryDrawInRange) {
    Random a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(1, 6);
        EXPECT_EQ(x, b.range(1, 6));
        differs = differs || x != c.range(1, 6);
        EXPECT_GE(x, 1);
        EXPECT_LT(x, 6);
    }
    EXPECT_TRUE(differs);
    // The upper bound is exclusive, so 3 to 3 is empty; an empty or reversed range gives its first
    // argument.
    EXPECT_EQ(a.range(3, 3), 3);
    EXPECT_EQ(a.range(5, 2), 5);
    // This span is 2^32 - 1, too wide for a signed 32-bit difference.
    const int wide = a.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);

    // The sequence is part of saved determinism: pin it.
    Random pinned(42);
    EXPECT_EQ(pinned.next(), 0xc2f57bd6u);
}

TEST(RandomDraws, RangeIsUniform) {
    Random r(7);
    int counts[5] = {};
    const int draws = 50000;
    for (int i = 0; i < draws; ++i) ++counts[r.range(0, 5)];
    // Each value should come up 10000 times, give or take 1000. The seed is fixed, so the outcome
    // doesn't vary between runs.
    for (int n : counts) EXPECT_NEAR(n, draws / 5, draws / 50);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},     {17.5, 18}, {-0.5, 0},
                                            {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e12, INT32_MAX}};
    // Values beyond the int range saturate: 1e12 gives INT32_MAX.
    for (auto [v, expected] : cases) EXPECT_EQ(roundHalfEven(v), expected) << v;
    setLogSink([](std::string_view) {});
    EXPECT_EQ(roundHalfEven(NAN), 0);
    setLogSink(nullptr);
}

TEST(Colors, LerpClampsAndRoundsEachChannel) {
    const Color32 a{0, 100, 255, 255}, b{255, 101, 0, 0};
    // Halves go up here, unlike in roundHalfEven: 100.5 becomes 101, where the even neighbour
    // would be 100.
    EXPECT_EQ(lerpColor(a, b, 0.5f), (Color32{128, 101, 128, 128}));
    EXPECT_EQ(lerpColor(a, b, -1), a);
    EXPECT_EQ(lerpColor(a, b, 2), b);
}

}  // namespace
}  // namespace plat
