#pragma once
// Data-defined animator state machines: states with keyframed curves, bool
// and int parameters, transitions with conditions and optional exit time,
// taken at the next animator update, without blending.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace plat {

enum class CurveTarget {
    PositionX, PositionY, PositionZ,
    ScaleX, ScaleY, ScaleZ,
    SpriteAlpha,      // alpha of the SpriteRenderer, 0..1
    TextAlpha,        // alpha of the TextLabel, 0..1
    Active,           // child active flag: value >= 0.5 means active
    ColliderEnabled,  // BoxCollider2D enabled: value >= 0.5 means enabled
};

struct Keyframe {
    float time = 0;  // seconds
    float value = 0;
};

struct AnimCurve {
    std::string path;  // child path from the animator's object, "" = itself, "A/B" nested
    CurveTarget target = CurveTarget::PositionX;
    std::vector<Keyframe> keys;  // linear interpolation, held outside the range
    bool step = false;           // hold each key until the next one
    float evaluate(float t) const;
};

struct AnimState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimCurve> curves;
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
};

struct AnimTransition {
    std::string from;  // state name, or "" for any state
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of `from` at which it may be taken
};

struct AnimatorController {
    std::string defaultState;
    std::vector<AnimState> states;
    std::map<std::string, bool> bools;  // parameter defaults
    std::map<std::string, int> ints;
    std::vector<AnimTransition> transitions;
    const AnimState* state(const std::string& name) const;
};

class Animator final : public ComponentOf<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> c);

    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return controller_.get(); }

    bool enabled = true;   // disabled: neither advances nor applies
    float speed = 1.0f;

    void play(const std::string& state, int layer = 0, float normalizedTime = 0);
    void setBool(const std::string& p, bool v);
    void setInteger(const std::string& p, int v);
    bool getBool(const std::string& p) const;
    int getInteger(const std::string& p) const;

    const std::string& currentStateName() const { return state_; }
    bool isState(const std::string& n) const { return state_ == n; }
    float normalizedTime() const;  // keeps growing past 1 on non-looping states
    float currentStateLength() const;

    // Engine: advance by game time, take at most one transition, then apply
    // the current state's curves. apply() alone re-applies without advancing.
    void advance(float dt);
    void apply();

private:
    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::string state_;
    const AnimState* current_ = nullptr;  // state_ in the shared controller
    float time_ = 0;  // seconds in the current state
    // Every way out of the current state was last closed by a parameter
    // alone: none can open before a parameter changes, so a resting animator
    // skips its transitions.
    bool waitsOnParameters_ = false;
    bool warnedMissingTarget_ = false;  // one log line per animator, not one per frame

    // The objects the current state's curves write, resolved once per state,
    // and whether a finished non-looping state has written its last pose.
    // Neither is copied: a clone resolves its own children.
    struct Applied {
        const AnimState* state = nullptr;
        std::vector<ObjRef> targets;
        bool settled = false;
        Applied() = default;
        Applied(const Applied&) {}
        Applied& operator=(const Applied&) {
            *this = Applied();
            return *this;
        }
        Applied& operator=(Applied&&) = default;
    };
    Applied applied_;
    void resolveTargets(const AnimState& s);
    void enter(const AnimState& s, float seconds);
    void takeTransition();
};

}  // namespace plat
