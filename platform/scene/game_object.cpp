/*
 * Keeps the object tree, the cached activity flags and the local transforms consistent with each
 * other. World position, rotation and scale are not stored: each call works them out by climbing
 * the parents, while the in-hierarchy flag is cached and pushed down by refreshActivity. A change
 * of parent goes through the links, the flags and the local transform, then to the components, and
 * last to physics through transformChanged. Links are handles, so one whose object is gone
 * resolves to null.
 */
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/scene.h"

namespace plat {

namespace {

// A scale of 0 has no inverse; the flattened axis comes back as 0 instead of infinity or NaN.
float safeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

// Components hear when their object starts or stops being active in the
// hierarchy; children that are inactive themselves do not change.
void notifyActivity(GameObject& o, bool active) {
    for (auto& c : o.components()) active ? c->onAttached() : c->onDetached();
    for (ObjRef k : o.children())
        if (GameObject* child = k.get(); child && child->activeSelf()) notifyActivity(*child, active);
}

// The object itself counts. setParent relies on this to refuse loops, in which the climbs to the
// root would never end.
bool isAncestorOrSelf(const GameObject& candidate, const GameObject& of) {
    for (const GameObject* o = &of; o; o = o->parent().get())
        if (o == &candidate) return true;
    return false;
}

}  // namespace

// Gives an empty handle when no object holds the component, where scene() and engine() stop the
// process.
ObjRef Component::objRef() const { return owner_ ? owner_->ref() : ObjRef{}; }
Scene& Component::scene() const {
    if (!owner_) {
        logLine("a component that no object holds was asked for its scene");
        std::abort();
    }
    return owner_->scene();
}
Engine& Component::engine() const { return scene().engine(); }

// Writes its own flag before going down, since each child reads its parent's cached flag.
void GameObject::refreshActivity() {
    const GameObject* p = parent_.get();
    activeInHierarchy_ = active_ && (!p || p->activeInHierarchy_);
    for (ObjRef k : children_)
        if (GameObject* child = k.get()) child->refreshActivity();
}

void GameObject::setActive(bool a) {
    if (active_ == a) return;
    // Under an inactive parent the flag changes but the in-hierarchy state stays false, so the
    // components hear nothing.
    const bool before = activeInHierarchy();
    active_ = a;
    refreshActivity();
    if (activeInHierarchy() != before) notifyActivity(*this, !before);
}

void GameObject::setParent(ObjRef p, bool keepWorld) {
    Scene* scene = &this->scene();
    GameObject* np = p.get();
    // Index 0 is the empty handle and asks for a root; any other handle that does not resolve
    // named an object that is gone.
    if (p.index() != 0 && !np) {
        logLine("setParent: the new parent of " + name_ + " no longer exists; parent unchanged");
        return;
    }
    if (np && p.scene() != scene) {
        logLine("setParent: the new parent of " + name_ + " belongs to another scene; parent unchanged");
        return;
    }
    if (np && isAncestorOrSelf(*this, *np)) {
        logLine("setParent: " + name_ + " cannot become a child of itself or of its own child");
        return;
    }
    if (np == parent_.get()) return;
    // Read before relinking: afterwards these would climb through the new parent.
    const Vec3 world = position(), scale = lossyScale();
    const float rot = rotation();
    const bool wasActive = activeInHierarchy();

    // Must be chosen while parent_ still names the old parent.
    auto& oldList = parent_.get() ? parent_.get()->children_ : scene->roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), self_), oldList.end());
    parent_ = np ? np->self_ : ObjRef{};
    (np ? np->children_ : scene->roots_).push_back(self_);
    scene->holdersChanged();
    refreshActivity();

    if (keepWorld) {
        const Vec3 ps = np ? np->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent of scale 4 becomes local 0.5; world rotation 90 under a
        // parent at 30 becomes local 60.
        localScale_ = {safeDivide(scale.x, ps.x), safeDivide(scale.y, ps.y), safeDivide(scale.z, ps.z)};
        localRotDeg_ = rot - (np ? np->rotation() : 0.f);
        localPos_ = np ? np->inverseTransformPoint(world) : world;
    }
    if (activeInHierarchy() != wasActive) notifyActivity(*this, !wasActive);
    transformChanged();
}

ObjRef GameObject::child(int i) const {
    if (i < 0 || i >= childCount()) return {};
    return children_[size_t(i)];
}

ObjRef GameObject::findChild(const std::string& name) const {
    // Inactive children are found too, unlike in Scene::find; the first match in child order wins.
    for (ObjRef k : children_)
        if (GameObject* c = k.get(); c && c->name_ == name) return k;
    return {};
}

void GameObject::setLayer(int l) {
    layer_ = l;
    physicsLayersChanged(*this);
}

void GameObject::setLocalPosition(Vec3 p) {
    localPos_ = p;
    transformChanged();
}

void GameObject::setLocalRotation(float deg) {
    localRotDeg_ = deg;
    transformChanged();
}

void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    transformChanged();
}

Vec3 GameObject::position() const {
    const GameObject* p = parent_.get();
    return p ? p->transformPoint(localPos_) : localPos_;
}

void GameObject::setPosition(Vec3 world) {
    const GameObject* p = parent_.get();
    localPos_ = p ? p->inverseTransformPoint(world) : world;
    transformChanged();
}

// Angles add up without wrapping: 20 under a parent at 350 gives 370.
float GameObject::rotation() const {
    const GameObject* p = parent_.get();
    return p ? p->rotation() + localRotDeg_ : localRotDeg_;
}

Vec3 GameObject::right() const { return rotateZ({1, 0, 0}, rotation()); }
Vec3 GameObject::up() const { return rotateZ({0, 1, 0}, rotation()); }

Vec3 GameObject::lossyScale() const {
    const GameObject* p = parent_.get();
    if (!p) return localScale_;
    const Vec3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move, then the parent's turn. With scale 2, rotation 180 and
    // position (5,0,0), local (1,0,0) goes to (2,0,0), (-2,0,0) and (3,0,0).
    const Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    const Vec3 inParent = localPos_ + rotateZ(scaled, localRotDeg_);
    const GameObject* p = parent_.get();
    return p ? p->transformPoint(inParent) : inParent;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    const GameObject* p = parent_.get();
    // Undoes transformPoint in reverse, so the outermost parent comes off first and this object's
    // scale last.
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    const Vec3 r = rotateZ(inParent - localPos_, -localRotDeg_);
    return {safeDivide(r.x, localScale_.x), safeDivide(r.y, localScale_.y), safeDivide(r.z, localScale_.z)};
}

void GameObject::attach(std::unique_ptr<Component> c) {
    scene().holdersChanged();
    // Set before onAttached runs, because scene() aborts on a component without an owner.
    c->owner_ = this;
    Component& added = *c;
    components_.push_back(std::move(c));
    added.onAttached();
}

void GameObject::transformChanged() {
    transformStamp_ = ++scene_->transformStamps_;
    physicsTransformChanged(*this);
}

}  // namespace plat
