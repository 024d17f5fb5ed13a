/*
 * Runs a state machine over a shared, read-only controller. setController() copies the parameter
 * defaults and enters the starting state; from then on advance() moves the time, takes at most one
 * transition and calls apply() to write the pose. States are entered through enter(), which sets
 * the time and clears the two flags that let a resting animator skip work. Setting a parameter
 * reopens the transition check.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene/game_object.h"

namespace plat {
namespace {

// If and IfNot look among the bools and the other modes among the ints, so a name of the wrong
// kind counts as unknown.
bool knownParameter(const AnimatorController& c, const AnimCondition& cond) {
    bool wantsBool = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
    return wantsBool ? c.bools.count(cond.parameter) > 0 : c.ints.count(cond.parameter) > 0;
}

// Scene data mistakes are reported once, when the controller is set, so that
// the per-frame transition check can stay silent.
void reportBrokenTransitions(const AnimatorController& c) {
    for (const AnimTransition& t : c.transitions) {
        if (!t.from.empty() && !c.state(t.from))
            logLine("animator: transition from unknown state \"" + t.from + "\"");
        if (!c.state(t.to)) logLine("animator: transition to unknown state \"" + t.to + "\"");
        for (const AnimCondition& cond : t.conditions)
            if (!knownParameter(c, cond))
                logLine("animator: transition to \"" + t.to + "\" tests unknown parameter \"" +
                        cond.parameter + "\"");
    }
}

bool conditionHolds(const Animator& a, const AnimCondition& c) {
    switch (c.mode) {
        case ConditionMode::If: return a.getBool(c.parameter);
        case ConditionMode::IfNot: return !a.getBool(c.parameter);
        case ConditionMode::Equals: return a.getInteger(c.parameter) == c.threshold;
        case ConditionMode::NotEqual: return a.getInteger(c.parameter) != c.threshold;
        case ConditionMode::Greater: return a.getInteger(c.parameter) > c.threshold;
        case ConditionMode::Less: return a.getInteger(c.parameter) < c.threshold;
    }
    return false;
}

// An unknown name reads as false or 0.
template <class Map>
typename Map::mapped_type lookup(const Map& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? typename Map::mapped_type{} : it->second;
}

// Never adds a name: the maps hold just those the controller declared, so a misspelt one is logged
// and dropped.
template <class Map>
void setParameter(Map& m, const std::string& p, typename Map::mapped_type v, const char* kind) {
    auto it = m.find(p);
    if (it == m.end()) {
        logLine(std::string("animator: no ") + kind + " parameter \"" + p + "\"");
        return;
    }
    it->second = v;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> c) { setController(std::move(c)); }

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    bools_.clear();
    ints_.clear();
    state_.clear();
    // Points into the previous controller's states, which may be gone once controller_ is
    // replaced.
    current_ = nullptr;
    time_ = 0;
    waitsOnParameters_ = false;
    if (!controller_) return;
    bools_ = controller_->bools;
    ints_ = controller_->ints;
    if (const AnimState* s = controller_->state(controller_->defaultState)) {
        enter(*s, 0);
    } else if (!controller_->states.empty()) {
        logLine("animator: default state \"" + controller_->defaultState + "\" is unknown; using \"" +
                controller_->states.front().name + "\"");
        enter(controller_->states.front(), 0);
    }
    reportBrokenTransitions(*controller_);
}

void Animator::enter(const AnimState& s, float seconds) {
    state_ = s.name;
    current_ = &s;
    time_ = seconds;
    applied_.settled = false;
    waitsOnParameters_ = false;
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
    if (layer != 0) {
        logLine("animator: only layer 0 exists; play(\"" + state + "\") on layer " +
                std::to_string(layer) + " ignored");
        return;
    }
    const AnimState* s = controller_ ? controller_->state(state) : nullptr;
    if (!s) {
        logLine("animator: no state \"" + state + "\"; staying in \"" + state_ + "\"");
        return;
    }
    // NaN, infinity and negatives start at 0. A normalized time of 0.5 in a state 2 seconds long
    // starts at 1 second.
    float nt = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f;
    enter(*s, nt * std::max(0.f, s->length));
}

void Animator::setBool(const std::string& p, bool v) {
    setParameter(bools_, p, v, "bool");
    waitsOnParameters_ = false;
}

void Animator::setInteger(const std::string& p, int v) {
    setParameter(ints_, p, v, "int");
    waitsOnParameters_ = false;
}
bool Animator::getBool(const std::string& p) const { return lookup(bools_, p); }
int Animator::getInteger(const std::string& p) const { return lookup(ints_, p); }

float Animator::currentStateLength() const { return current_ ? current_->length : 0.f; }

float Animator::normalizedTime() const {
    if (!current_) return 0;
    // A state without length has nothing left to play.
    return current_->length > 0 ? time_ / current_->length : 1.f;
}

void Animator::advance(float dt) {
    if (!enabled || !current_) return;  // no state without a controller
    // Keeps time from running below 0 under a negative speed.
    time_ = std::max(0.f, time_ + dt * speed);
    if (!waitsOnParameters_) takeTransition();
    // Most animators sit in a finished state waiting on their parameters:
    // its pose is written already.
    if (applied_.settled && applied_.state == current_) return;
    apply();
}

// Tries the transitions in list order and takes the first that is open; the new state starts at 0
// and its own transitions wait for the next advance().
void Animator::takeTransition() {
    bool closedByParameters = true;
    for (const AnimTransition& t : controller_->transitions) {
        // An any-state transition skips its own target, or it would re-enter that state over and
        // over while its conditions held; a transition that names its state may return to it.
        bool fromHere = t.from.empty() ? t.to != state_ : t.from == state_;
        const AnimState* to = fromHere ? controller_->state(t.to) : nullptr;
        if (!to) continue;
        // Time alone may open this one later, so the scan has to go on in coming frames. With
        // length 2 and exitTime 0.75 it opens at 1.5 seconds.
        if (t.hasExitTime && normalizedTime() < t.exitTime) {
            closedByParameters = false;
            continue;
        }
        // An empty condition list passes.
        bool all = std::all_of(t.conditions.begin(), t.conditions.end(),
                               [&](const AnimCondition& c) { return conditionHolds(*this, c); });
        if (!all) continue;
        enter(*to, 0);
        return;
    }
    // Reached only when none was taken. With no transition waiting on time, no scan can succeed
    // until a parameter or the state changes.
    waitsOnParameters_ = closedByParameters;
}

}  // namespace plat
