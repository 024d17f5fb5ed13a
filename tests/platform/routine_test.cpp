/*
 * Runs coroutines owned by behaviours through whole engine frames and checks when each step
 * happens. The coroutines report through pointers to the test's locals, so a test compares logs,
 * counters and frame numbers after running a set number of frames. Within a frame the order relied
 * on is updates, then the routine pass, then drawing, then end-of-frame waits. A second group of
 * tests ends routines from outside or from within their own steps, and checks that the suspended
 * coroutine is released and goes no further.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/behaviour.h"
#include "support/engine_fixture.h"

namespace plat {
namespace {

// Lets a test run its own code in the update phase, which comes before the routine pass of the
// same frame.
struct Probe : BehaviourOf<Probe> {
    std::function<void(Probe&)> onUpdate;
    void update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// Held as a local of a coroutine, it raises the counter when the coroutine's frame is destroyed,
// which shows that an unfinished routine was really released.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

Routine waitSeconds(float s, bool* done) {
    co_await WaitForSeconds{s};
    *done = true;
}

// Records the frame number at its first step and after each of two waits, so a wait that resumed
// within the same frame would show as a repeated number.
Routine steps(const Time* time, std::vector<long long>* frames) {
    frames->push_back(time->frameCount);
    co_await WaitForSeconds{0};
    frames->push_back(time->frameCount);
    co_await WaitNextFrame{};
    frames->push_back(time->frameCount);
}

Routine endOfFrame(std::vector<std::string>* log) {
    for (;;) {
        log->push_back("routine");
        co_await WaitEndOfFrame{};
        log->push_back("end of frame");
        co_await WaitNextFrame{};
    }
}

Routine untilFlag(const bool* flag, int* checks, bool* done) {
    // The predicate copies the pointers, not what they point to, so it sees the flag change later
    // and its count reaches the test.
    co_await WaitUntil{[=] {
        ++*checks;
        return *flag;
    }};
    *done = true;
}

Routine guarded(int* destroyed) {
    Guard g{destroyed};
    // The tests run far fewer than 1000 seconds of frames, so the guard goes only when the
    // suspended routine is destroyed, not by the routine finishing.
    co_await WaitForSeconds{1000};
}

// The step that destroys the owner runs on to its next wait, so the counter must end at 1; a value
// of 2 would mean that the routine was resumed after its owner was gone.
Routine destroyOwner(ObjRef owner, int* stepsAfter) {
    co_await WaitNextFrame{};
    owner.scene()->destroyImmediate(owner);
    ++*stepsAfter;
    co_await WaitNextFrame{};
    ++*stepsAfter;
}

// The same check as for destroying the owner, but here the behaviour lives on and only its
// routines end.
Routine stopOwnRoutines(Probe* owner, int* stepsAfter) {
    co_await WaitNextFrame{};
    owner->stopAllRoutines();
    ++*stepsAfter;
    co_await WaitNextFrame{};
    ++*stepsAfter;
}

Routine fails() {
    co_await WaitNextFrame{};
    throw std::runtime_error("boom");
}

Routine spawner(Probe* owner, bool* childRan) {
    // The child is added to the owner's list while a routine pass is going through that owner's
    // routines.
    owner->startRoutine(waitSeconds(0, childRan), "child");
    co_return;
}

Routine note(std::vector<std::string>* log, std::string what) {
    log->push_back(what);
    co_await WaitNextFrame{};
    log->push_back(what + " again");
}

// Starts a routine at once from inside its own step, then ends its owner.
Routine startsNowThenDestroysOwner(Probe* owner, ObjRef ref, std::vector<std::string>* log) {
    co_await WaitNextFrame{};
    owner->startRoutineNow(note(log, "inner"), "inner");
    log->push_back("outer");
    ref.scene()->destroyImmediate(ref);
    log->push_back("outer after destroy");
    co_await WaitNextFrame{};
    log->push_back("never");
}

// Has no wait before the destruction, so when started at once the owner dies inside the very call
// that starts the routine.
Routine destroysOwnerAtOnce(ObjRef ref, int* stepsAfter) {
    ref.scene()->destroyImmediate(ref);
    ++*stepsAfter;
    co_await WaitNextFrame{};
    ++*stepsAfter;
}

class RoutineTest : public test::EngineTest {
protected:
    Probe& probe(const std::string& name = "probe") { return scene().create(name)->addComponent<Probe>(); }
};

TEST_F(RoutineTest, SecondsCountGameTimeAndStandStillWhilePaused) {
    bool done = false;
    engine().time().timeScale = 0;
    probe().startRoutine(waitSeconds(0.5f, &done), "wait");
    // The first step runs during these paused frames and the wait begins there. Only the half
    // second itself is then left: 30 frames of a sixtieth, so 29 are too few and the next one
    // completes it.
    runFrames(100);
    EXPECT_FALSE(done);
    engine().time().timeScale = 1;
    runFrames(29);
    EXPECT_FALSE(done);
    runFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, FirstStepAndZeroWaitNeverRunInsideTheStartingCall) {
    std::vector<long long> frames;
    Probe& p = probe();
    p.onUpdate = [&frames](Probe& self) {
        // Keeps the update from starting a second routine: the count covers the time before the
        // first step, and the recorded frames cover the time after the routine has ended.
        if (self.routineCount() > 0 || !frames.empty()) return;
        self.startRoutine(steps(&self.engine().time(), &frames), "steps");
        EXPECT_TRUE(frames.empty());
    };
    runFrames(5);
    // Started in frame 1's update, first step in that frame's routine pass,
    // then one frame per wait.
    EXPECT_EQ(frames, (std::vector<long long>{1, 2, 3}));
}

TEST_F(RoutineTest, StartedNowTheFirstStepRunsInsideTheCallAndTheRestAsUsual) {
    std::vector<long long> frames;
    Probe& p = probe();
    p.onUpdate = [&frames](Probe& self) {
        if (self.routineCount() > 0 || !frames.empty()) return;
        self.startRoutineNow(steps(&self.engine().time(), &frames), "steps");
        // The first number must be there before the call returns, unlike with an ordinary start.
        EXPECT_EQ(frames, (std::vector<long long>{1}));
    };
    runFrames(5);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2, 3}));
}

// Started now from inside a step, or destroying its owner in its first
// step: the running routine's frame and the owner's list stay sound.
TEST_F(RoutineTest, StartedNowInsideARoutineOrEndingItsOwnerAtOnce) {
    std::vector<std::string> log;
    ObjRef owner = scene().create("owner");
    Probe& p = owner->addComponent<Probe>();
    p.startRoutine(startsNowThenDestroysOwner(&p, owner, &log), "outer");
    // The inner routine logs its first step inside the starting call, hence before "outer". Its
    // "inner again" must not appear, as the owner is destroyed before the next frame.
    runFrames(4);
    EXPECT_FALSE(owner.alive());
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "outer after destroy"}));

    int stepsAfter = 0;
    ObjRef other = scene().create("other");
    other->addComponent<Probe>().startRoutineNow(destroysOwnerAtOnce(other, &stepsAfter), "destroys");
    runFrames(2);
    EXPECT_FALSE(other.alive());
    EXPECT_EQ(stepsAfter, 1);
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterDrawing) {
    std::vector<std::string> log;
    Probe& p = probe();
    p.onUpdate = [&log](Probe&) { log.push_back("update"); };
    backend().drawHook = [&log](Scene&) { log.push_back("draw"); };
    runFrames(1);  // start-ups only
    log.clear();
    // Started between frames, so its first step falls in the next routine pass, after that frame's
    // update and before its draw.
    p.startRoutine(endOfFrame(&log), "eof");
    runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "routine", "draw", "end of frame", "update", "routine", "draw",
                                             "end of frame"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrame) {
    bool flag = false, done = false;
    int checks = 0;
    probe().startRoutine(untilFlag(&flag, &checks, &done), "until");
    runFrames(5);  // frame 1 reaches the wait; frames 2 to 5 check it
    EXPECT_EQ(checks, 4);
    flag = true;
    runFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 5);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    int destroyed = 0;
    ObjRef owner = scene().create("owner");
    owner->addComponent<Probe>().startRoutine(guarded(&destroyed), "guarded");
    // The routine has to reach its wait first; until its first step runs, the guard does not exist
    // and its destruction could not be counted.
    runFrames(2);
    scene().destroy(owner);
    // The destruction is deferred, so the routine is still held until the next frame has run.
    EXPECT_EQ(destroyed, 0);
    runFrames(1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, ARoutineMayDestroyOrStopItsOwnOwner) {
    int afterDestroy = 0, afterStop = 0, siblingDestroyed = 0;
    ObjRef owner = scene().create("owner");
    Probe& doomed = owner->addComponent<Probe>();
    doomed.startRoutine(destroyOwner(owner, &afterDestroy), "destroyOwner");
    doomed.startRoutine(guarded(&siblingDestroyed), "sibling");
    Probe& stopper = probe("stopper");
    stopper.startRoutine(stopOwnRoutines(&stopper, &afterStop), "stop");
    // Frame 1 takes all three routines to their first wait, which also creates the sibling's
    // guard. Frame 2 destroys one owner and stops the other's routines; the remaining frames would
    // expose any further step.
    runFrames(4);
    EXPECT_FALSE(owner.alive());
    EXPECT_EQ(afterDestroy, 1);  // ran on to its next wait, then ended
    EXPECT_EQ(siblingDestroyed, 1);
    EXPECT_EQ(afterStop, 1);
    EXPECT_EQ(stopper.routineCount(), 0);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedByNameAndEnded) {
    std::vector<std::string> lines;
    setLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
    Probe& p = probe();
    p.startRoutine(fails(), "Explode");
    runFrames(3);
    // The sink refers to a local vector, so it is removed before the assertions, one of which can
    // leave the test early.
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Explode"), std::string::npos);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
    EXPECT_EQ(p.routineCount(), 0);
}

TEST_F(RoutineTest, RoutinesStartedByRoutinesRunOnALaterPass) {
    bool childRan = false;
    Probe& p = probe();
    p.startRoutine(spawner(&p, &childRan), "spawner");
    runFrames(1);
    // The spawner has ended, while the child is listed but has not taken a step. Frame 2 brings
    // the child to its zero wait and frame 3 finishes it, hence the two frames that follow.
    EXPECT_EQ(p.routineNames(), (std::vector<std::string>{"child"}));
    runFrames(2);
    EXPECT_TRUE(childRan);
}

// Passes look only at behaviours running routines: one whose routines have
// all ended, or that never had one, still runs the next it starts, whoever
// starts it, and the routines of several behaviours run in scene order.
TEST_F(RoutineTest, BehavioursThatRanNoRoutineForAWhileRunTheNextInSceneOrder) {
    std::vector<std::string> log;
    Probe& first = probe("first");
    Probe& second = probe("second");
    first.startRoutine(note(&log, "first once"), "once");
    runFrames(3);
    EXPECT_EQ(first.routineCount(), 0);
    first.onUpdate = [&](Probe& self) {
        // Frames 4 and 5 pass with no routine running. In frame 6 the second behaviour's routine
        // is started first, so the expected log tells scene order from starting order.
        if (self.engine().time().frameCount != 6) return;
        second.startRoutine(note(&log, "second"), "second");
        self.startRoutine(note(&log, "first again"), "again");
    };
    runFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"first once", "first once again", "first again", "second",
                                             "first again again", "second again"}));
}

TEST_F(RoutineTest, RoutinesOfInactiveObjectsWait) {
    bool done = false;
    ObjRef owner = scene().create("owner");
    owner->addComponent<Probe>().startRoutine(waitSeconds(0.1f, &done), "wait");
    owner->setActive(false);
    runFrames(20);
    EXPECT_FALSE(done);
    owner->setActive(true);
    // A tenth of a second takes six frames of a sixtieth, and the first step takes one more, so
    // eight leave one to spare.
    runFrames(8);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, SceneReloadEndsEveryRoutineAndBuildsAgain) {
    int destroyed = 0, builds = 0;
    engine().setSceneBuilder([&](Engine& e) {
        ++builds;
        e.scene().create("owner")->addComponent<Probe>().startRoutine(guarded(&destroyed), "guarded");
    });
    engine().loadScene();
    runFrames(3);
    // Only asks for the reload: the old scene and its routine stay until the next frame, when the
    // old guard is destroyed and the builder runs a second time.
    engine().requestReload();
    EXPECT_EQ(destroyed, 0);
    runFrames(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine().reloadCount(), 1);
    ASSERT_EQ(scene().allObjects().size(), 1u);
    EXPECT_EQ(scene().find("owner")->getComponent<Probe>()->routineCount(), 1);
}

}  // namespace
}  // namespace plat
