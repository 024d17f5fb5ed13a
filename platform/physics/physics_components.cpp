/*
 * Ties the components' lives to the physics world's lists and Box2D handles. Attaching lists a
 * component and marks it due; the Box2D body or fixture itself is made by the sync at the next
 * step, so a handle may be null until then. Setters store the value and either mark the collider
 * due or pass it straight to an existing body. Destructors destroy the Box2D objects and take the
 * component off its list.
 */
#include "platform/physics/physics_components.h"

#include <algorithm>
#include <array>

#include "platform/physics/box_geometry.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/game_object.h"

namespace plat {

void registerBody(RigidBody2D& rb) {
    Physics* p = physicsOf(rb);
    if (!p) return;
    p->impl().atRest = false;
    p->impl().syncWanted = true;
    auto& list = p->impl().bodies;
    if (std::find(list.begin(), list.end(), &rb) == list.end()) list.push_back(&rb);
}

void unregisterBody(RigidBody2D& rb) {
    Physics* p = physicsOf(rb);
    if (!p) return;
    Physics::Impl& im = p->impl();
    if (b2Body* body = PhysicsAccess::body(rb)) {
        // DestroyBody frees the body's fixtures too, so the handles to them are cleared first or
        // they would dangle. Marked due, each collider gets a new fixture at a later sync if it is
        // still wanted.
        for (ColliderEntry& e : im.colliders)
            if (b2Fixture* fx = PhysicsAccess::fixture(*e.collider); fx && fx->GetBody() == body) {
                PhysicsAccess::setFixture(*e.collider, nullptr);
                markDue(*e.collider);
            }
        im.world->DestroyBody(body);
        PhysicsAccess::setBody(rb, nullptr);
        im.syncWanted = true;  // Box2D woke what it touched: the next step looks
    }
    im.bodies.erase(std::remove(im.bodies.begin(), im.bodies.end(), &rb), im.bodies.end());
}

void registerCollider(BoxCollider2D& c) {
    Physics* p = physicsOf(c);
    if (!p) return;
    auto& list = p->impl().colliders;
    auto same = [&c](const ColliderEntry& e) { return e.collider == &c; };
    if (std::none_of(list.begin(), list.end(), same)) {
        ColliderEntry e;
        e.collider = &c;
        list.push_back(e);
        // Ray casts keep candidate lists by index; the new count makes them include this collider.
        ++p->impl().layerEpoch;
    }
}

void unregisterCollider(BoxCollider2D& c) {
    Physics* p = physicsOf(c);
    if (!p) return;
    Physics::Impl& im = p->impl();
    auto it = std::find_if(im.colliders.begin(), im.colliders.end(), [&c](const ColliderEntry& e) { return e.collider == &c; });
    if (it == im.colliders.end()) return;
    // The fixture goes before the static body that may hold it: destroying that body first would
    // free the fixture under this handle.
    if (b2Fixture* fx = PhysicsAccess::fixture(c)) {
        fx->GetBody()->DestroyFixture(fx);
        PhysicsAccess::setFixture(c, nullptr);
    }
    if (it->staticBody) im.world->DestroyBody(it->staticBody);
    im.colliders.erase(it);
    im.syncWanted = true;  // Box2D woke what it touched: the next step looks
    // The erase shifted the entries behind it, so cached candidate indices are stale.
    ++im.layerEpoch;
}

RigidBody2D::~RigidBody2D() { unregisterBody(*this); }

namespace {
void bodyTouched(const RigidBody2D& rb) {
    if (Physics* p = physicsOf(rb)) p->impl().atRest = false;
}
}  // namespace

void RigidBody2D::setKinematic(bool k) {
    kinematic_ = k;
    bodyTouched(*this);
    b2Body* body = PhysicsAccess::body(*this);
    if (body && (body->GetType() == b2_kinematicBody) != k) body->SetType(k ? b2_kinematicBody : b2_dynamicBody);
}

// Once a body exists its velocity is the live one; velocity_ keeps the last value set, which seeds
// a new body and is what a copy takes.
Vec2 RigidBody2D::velocity() const {
    const b2Body* body = PhysicsAccess::body(*this);
    if (!body) return velocity_;
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    bodyTouched(*this);
    if (b2Body* body = PhysicsAccess::body(*this)) body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void RigidBody2D::onAttached() {
    registerBody(*this);
    markDue(*this);
    markCollidersDue(gameObject());  // colliders it now hosts or carries look again
}
// The body stays listed; the next sync disables it if its object is inactive.
void RigidBody2D::onDetached() { markDue(*this); }

BoxCollider2D::~BoxCollider2D() { unregisterCollider(*this); }

// Takes effect at once for queries; the fixture follows at the next step.
void BoxCollider2D::setEnabled(bool e) {
    enabled_ = e;
    markDue(*this);
}

namespace {
template <class T>
bool replaced(T& field, T value) {
    // Setting an equal value marks nothing, so repeating it costs no sync.
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void BoxCollider2D::setSize(Vec2 s) {
    if (replaced(size_, s)) markDue(*this);
}
void BoxCollider2D::setOffset(Vec2 o) {
    if (replaced(offset_, o)) markDue(*this);
}
void BoxCollider2D::setTrigger(bool t) {
    if (replaced(trigger_, t)) markDue(*this);
}

Bounds2D BoxCollider2D::bounds() const {
    const auto corners = worldCorners(*this);
    // Starting from a corner, not from zero, keeps the origin out of a box that lies away from it.
    // An unscaled 1 by 1 box at the origin turned 45 degrees gives about -0.71 to 0.71 on both
    // axes.
    Bounds2D b{corners[0], corners[0]};
    for (const Vec2& p : corners) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

bool BoxCollider2D::overlapPoint(Vec2 p) const {
    if (!enabled_ || !gameObject().activeInHierarchy()) return false;
    return quadContains(worldCorners(*this), p);
}

// Also called when the object's activity in the hierarchy changes.
void BoxCollider2D::onAttached() {
    registerCollider(*this);
    markDue(*this);
}
void BoxCollider2D::onDetached() { markDue(*this); }

}  // namespace plat
