#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/log.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/game_object.h"
#include "platform/scene/render_components.h"

namespace plat {
namespace {

// "A/B" walks direct children by name from the animator's object.
GameObject* resolvePath(GameObject& root, const std::string& path) {
    GameObject* at = &root;
    size_t begin = 0;
    while (at && begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        at = at->findChild(path.substr(begin, end - begin)).get();
        begin = end + 1;
    }
    return at;
}

uint8_t toAlpha(float v) { return uint8_t(std::lround(clamp01(v) * 255.f)); }

// Writes only real changes, so an idle curve does not make physics think a
// static collider is being moved.
void setAxis(GameObject& o, Vec3 (GameObject::*get)() const, void (GameObject::*set)(Vec3), int axis, float v) {
    Vec3 now = (o.*get)();
    Vec3 next = now;
    (axis == 0 ? next.x : axis == 1 ? next.y : next.z) = v;
    if (!(next == now)) (o.*set)(next);
}

// False when the target has no component for this curve.
bool writeTarget(GameObject& o, CurveTarget target, float v) {
    switch (target) {
        case CurveTarget::PositionX:
        case CurveTarget::PositionY:
        case CurveTarget::PositionZ:
            setAxis(o, &GameObject::localPosition, &GameObject::setLocalPosition,
                    int(target) - int(CurveTarget::PositionX), v);
            return true;
        case CurveTarget::ScaleX:
        case CurveTarget::ScaleY:
        case CurveTarget::ScaleZ:
            setAxis(o, &GameObject::localScale, &GameObject::setLocalScale, int(target) - int(CurveTarget::ScaleX), v);
            return true;
        case CurveTarget::SpriteAlpha: {
            auto* s = o.getComponent<SpriteRenderer>();
            if (s) s->color.a = toAlpha(v);
            return s != nullptr;
        }
        case CurveTarget::TextAlpha: {
            auto* t = o.getComponent<TextLabel>();
            if (t) t->color.a = toAlpha(v);
            return t != nullptr;
        }
        case CurveTarget::Active:
            if (o.activeSelf() != (v >= 0.5f)) o.setActive(v >= 0.5f);
            return true;
        case CurveTarget::ColliderEnabled: {
            auto* c = o.getComponent<BoxCollider2D>();
            if (c && c->enabled() != (v >= 0.5f)) c->setEnabled(v >= 0.5f);
            return c != nullptr;
        }
    }
    return false;
}

}  // namespace

void Animator::resolveTargets(const AnimState& s) {
    applied_.state = &s;
    applied_.settled = false;
    applied_.targets.clear();
    for (const AnimCurve& curve : s.curves) {
        GameObject* target = resolvePath(gameObject(), curve.path);
        applied_.targets.push_back(target ? target->ref() : ObjRef{});
    }
}

void Animator::apply() {
    if (!enabled || !current_) return;
    const AnimState* s = current_;
    if (applied_.state != s) resolveTargets(*s);
    // A finished state holds its last pose: writing it again every frame
    // would cost a resting scene for nothing.
    if (applied_.settled) return;
    // Looping states wrap only in how curves are sampled; their normalized time keeps growing.
    float t = s->loop && s->length > 0 ? std::fmod(time_, s->length) : std::min(time_, std::max(0.f, s->length));
    for (size_t i = 0; i < s->curves.size(); ++i) {
        const AnimCurve& curve = s->curves[i];
        GameObject* target = applied_.targets[i].get();
        if (target && writeTarget(*target, curve.target, curve.evaluate(t))) continue;
        if (warnedMissingTarget_) continue;
        warnedMissingTarget_ = true;
        logLine("animator on \"" + gameObject().name() + "\": state \"" + s->name + "\" animates missing \"" +
                curve.path + "\" (or its component)");
    }
    applied_.settled = !s->loop && time_ >= s->length;
}

}  // namespace plat
