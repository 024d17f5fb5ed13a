#pragma once
// Rigid bodies and box colliders. An object with a collider and no
// rigid body is static: when code or an animation moves it, its body follows
// with the matching velocity, so pieces are pushed rather than tunnelled.
#include "platform/math.h"
#include "platform/scene/component.h"

namespace plat {

struct PhysicsAccess;  // the physics world's view of the components' handles

class RigidBody2D final : public ComponentOf<RigidBody2D> {
public:
    RigidBody2D() = default;
    RigidBody2D(const RigidBody2D& o) : ComponentOf(o), friction(o.friction), restitution(o.restitution),
        density(o.density), kinematic_(o.kinematic_), velocity_(o.velocity_) {}
    ~RigidBody2D() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool k);  // kinematic: moves by velocity, no gravity, no contact response
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float friction = 0.1f;     // applied to the object's colliders
    float restitution = 0.f;
    float density = 1.f;

    void onAttached() override;
    void onDetached() override;

private:
    friend class Physics;
    friend struct PhysicsAccess;
    bool kinematic_ = false;
    Vec2 velocity_;
    void* body_ = nullptr;  // the physics world's body, of a type only the physics knows
    // A body follows its object's moves and activity as they happen; one
    // that nothing has marked since its last sync needs nothing.
    bool syncDue_ = true;
};

struct Bounds2D {
    Vec2 min, max;
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class BoxCollider2D final : public ComponentOf<BoxCollider2D> {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& o)
        : ComponentOf(o), size_(o.size_), offset_(o.offset_), trigger_(o.trigger_), enabled_(o.enabled_) {}
    ~BoxCollider2D() override;

    // Full extents in the object's local space (before scale). Contacts see
    // a thin skin around it; ray casts and point tests do not. Changes go
    // through the setters so that the physics looks only at colliders that
    // changed.
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool t);  // a trigger's overlaps report contacts but do not push
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);  // a disabled collider takes part in no contact and no query

    // World axis-aligned bounds of the (possibly rotated) box.
    Bounds2D bounds() const;
    // Exact test against the rotated box.
    bool overlapPoint(Vec2 p) const;

    void onAttached() override;
    void onDetached() override;

private:
    friend class Physics;
    friend struct PhysicsAccess;
    Vec2 size_{1, 1};
    Vec2 offset_{0, 0};
    bool trigger_ = false;
    bool enabled_ = true;
    void* fixture_ = nullptr;  // the physics world's fixture
    bool syncDue_ = true;  // synced only after a change marks it
};

}  // namespace plat
