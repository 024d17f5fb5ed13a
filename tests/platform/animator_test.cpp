/*
 * Drives an animator by hand with small controllers built in code and checks which state it is in,
 * how far it has played and what its curves write to the scene. Parameters set on the animator
 * only take effect at the next advance, which also moves time on and writes the current state's
 * curves. Most tests share a fixture that owns a scene with one object and gathers log lines, so a
 * test can also require silence or an exact number of complaints. Times are chosen so that each
 * expected value can be worked out from state length, speed and key positions.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/render_components.h"
#include "platform/scene/scene.h"

using namespace plat;

namespace {

// Each key is a time in seconds and a value. With `step` set, a value holds until the next key
// instead of blending towards it.
AnimCurve curve(std::string path, CurveTarget target, std::vector<Keyframe> keys, bool step = false) {
    AnimCurve c;
    c.path = std::move(path);
    c.target = target;
    c.keys = std::move(keys);
    c.step = step;
    return c;
}

// The braces fill the struct by position, so the order here must follow the field order of
// AnimState.
AnimState state(std::string name, float length, bool loop = false, std::vector<AnimCurve> curves = {}) {
    return {std::move(name), length, loop, std::move(curves)};
}

// An empty `from` means any state. `exitTime` is in state lengths, not seconds, so 1 is the end of
// the state, and it matters only when `exit` is true.
AnimTransition transition(std::string from, std::string to, std::vector<AnimCondition> conds,
                          bool exit = false, float exitTime = 1) {
    return {std::move(from), std::move(to), std::move(conds), exit, exitTime};
}

// A screen: hidden ("Vazio"), shown on "Mostrar" == 1, leaving once the shown
// state has played to its end with "fade" cleared, and back to hidden from
// any state on "Mostrar" == 0 with "fade" set.
std::shared_ptr<AnimatorController> screen() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Vazio";
    c->states = {state("Vazio", 1, true), state("Mostrar", 0.5f), state("Sair", 2)};
    // With "fade" set and "Mostrar" at 0, the any-state transition already holds at the start, but
    // it leads to the state the animator is in.
    c->bools = {{"fade", true}};
    c->ints = {{"Mostrar", 0}};
    c->transitions = {
        transition("Vazio", "Mostrar", {{"Mostrar", ConditionMode::Equals, 1}}),
        transition("Mostrar", "Sair", {{"fade", ConditionMode::IfNot, 0}}, true, 1.0f),
        transition("", "Vazio", {{"Mostrar", ConditionMode::Equals, 0}, {"fade", ConditionMode::If, 0}}),
    };
    return c;
}

// The log sink captures the fixture, so TearDown must remove it before the fixture goes away. The
// object owns the attached animator and the tests only borrow the reference.
struct AnimatorTest : ::testing::Test {
    Scene scene;
    ObjRef obj = scene.create("tela");
    std::vector<std::string> logs;
    void SetUp() override { setLogSink([this](std::string_view l) { logs.emplace_back(l); }); }
    void TearDown() override { setLogSink(nullptr); }
    Animator& attach(std::shared_ptr<const AnimatorController> c) { return obj->addComponent<Animator>(std::move(c)); }
};

}  // namespace

// Between the keys the linear curve rises 2 per second: at 1.49 it gives 1 + 0.99 * 2 = 2.98,
// while the stepped one still gives 1 and jumps to 3 exactly at 1.5. A curve with no keys gives 0.
TEST(AnimCurveTest, LinearHeldOutsideRangeAndStep) {
    AnimCurve lin = curve("", CurveTarget::PositionX, {{0.5f, 1}, {1.5f, 3}});
    AnimCurve stp = curve("", CurveTarget::PositionX, {{0.5f, 1}, {1.5f, 3}}, true);
    struct Case {
        float t, linear, step;
    } cases[] = {{0, 1, 1}, {0.5f, 1, 1}, {1, 2, 1}, {1.49f, 2.98f, 1}, {1.5f, 3, 3}, {9, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_NEAR(lin.evaluate(c.t), c.linear, 1e-5f) << c.t;
        EXPECT_EQ(stp.evaluate(c.t), c.step) << c.t;
    }
    EXPECT_EQ(AnimCurve{}.evaluate(1), 0);
}

TEST_F(AnimatorTest, TransitionNeedsEveryConditionAndWaitsForTheNextAdvance) {
    Animator& a = attach(screen());
    EXPECT_EQ(a.currentStateName(), "Vazio");
    EXPECT_TRUE(a.getBool("fade"));

    a.setInteger("Mostrar", 1);
    EXPECT_EQ(a.currentStateName(), "Vazio");  // not before the animator's update
    // The advance that takes a transition does not spend its 0.1 s in the new state, hence the
    // zero below.
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "Mostrar");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);

    // Exit time: "fade" is already false, but the state must first play to its end.
    a.setBool("fade", false);
    a.advance(0.25f);
    EXPECT_EQ(a.currentStateName(), "Mostrar");
    // 0.25 + 0.25 reaches the 0.5 s length exactly, and reaching the exit time is enough to leave.
    a.advance(0.25f);
    EXPECT_EQ(a.currentStateName(), "Sair");
    EXPECT_FLOAT_EQ(a.currentStateLength(), 2);

    // Any-state transition: both of its conditions must hold.
    a.setInteger("Mostrar", 0);
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "Sair");
    a.setBool("fade", true);
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "Vazio");

    // ...and it does not restart the state it leads to.
    a.advance(0.5f);
    // 0.75 s of a 1 s state. Were the any-state transition taken again, each advance would put the
    // time back to 0.
    a.advance(0.25f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.75f);
    EXPECT_TRUE(logs.empty());
}

// An animator left resting for many frames stops looking at its transitions
// until a parameter changes; an exit time still to come keeps it looking.
TEST_F(AnimatorTest, RestingAnimatorWakesOnParameterChangesAndKeepsExitTimes) {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "A";
    c->states = {state("A", 0.1f), state("B", 1), state("C", 1)};
    c->bools = {{"ir", false}};
    c->ints = {{"n", 0}};
    c->transitions = {transition("A", "B", {{"ir", ConditionMode::If, 0}}),
                      transition("B", "C", {}, true, 1.0f),
                      transition("C", "A", {{"n", ConditionMode::Greater, 2}})};
    Animator& a = attach(c);
    // Two seconds in a state 0.1 s long, with its only transition blocked, give the animator time
    // to come to rest.
    for (int i = 0; i < 100; ++i) a.advance(0.02f);
    a.setBool("ir", true);
    a.advance(0.02f);
    EXPECT_EQ(a.currentStateName(), "B");
    // No parameter changes from here until "C", so only the pending exit time can bring the move:
    // 0.5 is too early, 1.1 is past it.
    a.advance(0.5f);
    EXPECT_EQ(a.currentStateName(), "B");
    a.advance(0.6f);
    EXPECT_EQ(a.currentStateName(), "C");
    for (int n : {1, 2}) {
        a.setInteger("n", n);
        a.advance(0.02f);
        EXPECT_EQ(a.currentStateName(), "C");
    }
    a.setInteger("n", 3);
    a.advance(0.02f);
    EXPECT_EQ(a.currentStateName(), "A");
    // With "ir" still set, "A" would go straight on to "B" and the final check could not hold.
    a.setBool("ir", false);
    for (int i = 0; i < 10; ++i) a.advance(0.02f);
    a.play("C");
    a.advance(0.02f);
    EXPECT_EQ(a.currentStateName(), "A");  // play() wakes it: "n" already holds
}

TEST(AnimatorConditionTest, IntegerModes) {
    struct Case {
        ConditionMode mode;
        int threshold, value;
        bool taken;
    } cases[] = {
        {ConditionMode::Equals, 3, 3, true},   {ConditionMode::Equals, 3, 4, false},
        {ConditionMode::NotEqual, 3, 4, true}, {ConditionMode::NotEqual, 3, 3, false},
        {ConditionMode::Greater, 3, 4, true},  {ConditionMode::Greater, 3, 3, false},
        {ConditionMode::Less, 3, 2, true},     {ConditionMode::Less, 3, 3, false},
    };
    for (const Case& c : cases) {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->defaultState = "A";
        ctrl->states = {state("A", 1), state("B", 1)};
        ctrl->ints = {{"Cor", 0}};
        ctrl->transitions = {transition("A", "B", {{"Cor", c.mode, c.threshold}})};
        // This animator has no game object, which works here because its states have no curves to
        // write. A zero-length advance still examines the transitions.
        Animator a(ctrl);
        a.setInteger("Cor", c.value);
        a.advance(0);
        EXPECT_EQ(a.isState("B"), c.taken) << int(c.mode) << " " << c.threshold << " " << c.value;
    }
}

TEST_F(AnimatorTest, NormalizedTimeGrowsAndOnlyLoopingCurvesWrap) {
    auto ctrl = std::make_shared<AnimatorController>();
    AnimCurve x = curve("", CurveTarget::PositionX, {{0, 0}, {2, 2}});
    ctrl->defaultState = "Uma";
    ctrl->states = {state("Uma", 2, false, {x}), state("Ciclo", 2, true, {x})};
    Animator& a = attach(ctrl);

    // 3 s in a 2 s state is 1.5 lengths. The curve holds its last key, 2.
    a.advance(3);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.5f);
    EXPECT_FLOAT_EQ(obj->localPosition().x, 2);

    a.play("Ciclo");
    // The normalized time keeps counting past 1, but the curve is read at 3 - 2 = 1 s.
    a.advance(3);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.5f);
    EXPECT_FLOAT_EQ(obj->localPosition().x, 1);

    a.speed = 2;
    // At double speed 0.25 s counts as 0.5 s, a quarter of the length.
    a.advance(0.25f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.75f);

    // Played from its end, a non-looping state shows its last frame.
    a.play("Uma", 0, 1);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);
    // Writes the pose at once, without an advance moving the time.
    a.apply();
    EXPECT_FLOAT_EQ(obj->localPosition().x, 2);
}

TEST_F(AnimatorTest, PlayOfUnknownStateLogsAndStays) {
    Animator& a = attach(screen());
    // The last argument is the starting point in state lengths, so 0.5 is 1 s into this 2 s state.
    a.play("Sair", 0, 0.5f);
    EXPECT_EQ(a.currentStateName(), "Sair");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
    a.play("Nenhum");
    EXPECT_EQ(a.currentStateName(), "Sair");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
    a.setBool("semEsse", true);
    EXPECT_FALSE(a.getBool("semEsse"));
    // The count covers the unknown state and both uses of the unknown parameter together.
    EXPECT_EQ(logs.size(), 2u);
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorApplies) {
    auto ctrl = screen();
    // A single key gives 3 at every time, so a scale still at 1 proves nothing was written.
    ctrl->states[0].curves = {curve("", CurveTarget::ScaleY, {{0, 3}})};
    Animator& a = attach(ctrl);
    a.enabled = false;
    a.setInteger("Mostrar", 1);
    a.advance(0.5f);
    a.apply();
    EXPECT_EQ(a.currentStateName(), "Vazio");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    EXPECT_FLOAT_EQ(obj->localScale().y, 1);

    a.enabled = true;
    // The integer set while disabled was kept, so the transition is taken now.
    a.advance(0.5f);
    EXPECT_EQ(a.currentStateName(), "Mostrar");
}

// Curve paths start at the animator's own object and go down by child name, separated by slashes.
TEST_F(AnimatorTest, CurvesReachChildTargetsAndOnlyTheCurrentStateApplies) {
    ObjRef painel = scene.create("Painel", obj);
    ObjRef botao = scene.create("Botao", painel);
    auto& sprite = botao->addComponent<SpriteRenderer>();
    auto& label = painel->addComponent<TextLabel>();
    auto& box = botao->addComponent<BoxCollider2D>();

    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->defaultState = "Vazio";
    ctrl->states = {
        state("Vazio", 1, false, {curve("Painel", CurveTarget::ScaleX, {{0, 7}})}),
        state("Abrir", 1, false,
              {curve("Painel/Botao", CurveTarget::SpriteAlpha, {{0, 0}, {1, 1}}),
               curve("Painel", CurveTarget::TextAlpha, {{0, 0.2f}}),
               curve("Painel/Botao", CurveTarget::ColliderEnabled, {{0, 0}, {0.5f, 1}}, true),
               curve("Painel/Botao", CurveTarget::Active, {{0, 1}, {0.75f, 0}}, true),
               curve("Painel/Botao", CurveTarget::PositionY, {{0, -1}})}),
    };
    Animator& a = attach(ctrl);
    a.play("Abrir");
    a.advance(0.25f);
    // A quarter of 255 is 63.75, rounded to 64. The label's constant 0.2 gives 51.
    EXPECT_EQ(sprite.color.a, 64);
    EXPECT_EQ(label.color.a, 51);
    EXPECT_FALSE(box.enabled());
    EXPECT_TRUE(botao->activeSelf());
    EXPECT_FLOAT_EQ(botao->localPosition().y, -1);
    EXPECT_FLOAT_EQ(painel->localScale().x, 1);  // that curve belongs to "Vazio"

    // At 0.75 s in all, the collider is past its 0.5 s key and the button has just reached the key
    // that deactivates it.
    a.advance(0.5f);
    EXPECT_TRUE(box.enabled());
    EXPECT_FALSE(botao->activeSelf());
    EXPECT_TRUE(logs.empty());
}

// One curve names a child that does not exist, the other needs a sprite the object does not have.
// Two advances over both must leave a single log line, not one per frame.
TEST_F(AnimatorTest, MissingTargetIsReportedOnce) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->defaultState = "A";
    ctrl->states = {state("A", 1, false, {curve("Ausente", CurveTarget::PositionX, {{0, 1}}),
                                          curve("", CurveTarget::SpriteAlpha, {{0, 1}})})};
    Animator& a = attach(ctrl);
    a.advance(0.1f);
    a.advance(0.1f);
    EXPECT_EQ(logs.size(), 1u);
}
