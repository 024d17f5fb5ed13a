#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene/game_object.h"

namespace plat {
namespace {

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

template <class Map>
typename Map::mapped_type lookup(const Map& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? typename Map::mapped_type{} : it->second;
}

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
    time_ = 0;
    if (!controller_) return;
    bools_ = controller_->bools;
    ints_ = controller_->ints;
    if (controller_->state(controller_->defaultState)) {
        state_ = controller_->defaultState;
    } else if (!controller_->states.empty()) {
        logLine("animator: default state \"" + controller_->defaultState + "\" is unknown; using \"" +
                controller_->states.front().name + "\"");
        state_ = controller_->states.front().name;
    }
    reportBrokenTransitions(*controller_);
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
    state_ = state;
    float nt = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f;
    time_ = nt * std::max(0.f, s->length);
    applied_.settled = false;
}

void Animator::setBool(const std::string& p, bool v) { setParameter(bools_, p, v, "bool"); }
void Animator::setInteger(const std::string& p, int v) { setParameter(ints_, p, v, "int"); }
bool Animator::getBool(const std::string& p) const { return lookup(bools_, p); }
int Animator::getInteger(const std::string& p) const { return lookup(ints_, p); }

float Animator::currentStateLength() const {
    const AnimState* s = controller_ ? controller_->state(state_) : nullptr;
    return s ? s->length : 0.f;
}

float Animator::normalizedTime() const {
    const AnimState* s = controller_ ? controller_->state(state_) : nullptr;
    if (!s) return 0;
    // A state without length has nothing left to play.
    return s->length > 0 ? time_ / s->length : 1.f;
}

void Animator::advance(float dt) {
    if (!enabled || !controller_ || state_.empty()) return;
    time_ = std::max(0.f, time_ + dt * speed);
    for (const AnimTransition& t : controller_->transitions) {
        bool fromHere = t.from.empty() ? t.to != state_ : t.from == state_;
        if (!fromHere || !controller_->state(t.to)) continue;
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        bool all = std::all_of(t.conditions.begin(), t.conditions.end(),
                               [&](const AnimCondition& c) { return conditionHolds(*this, c); });
        if (!all) continue;
        state_ = t.to;
        time_ = 0;
        applied_.settled = false;
        break;
    }
    apply();
}

}  // namespace plat
