#pragma once
// What the physics world keeps about the scene's bodies and colliders.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/box_geometry.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_components.h"

namespace plat {

class GameObject;

struct PhysicsAccess {
    static b2Body* body(const RigidBody2D& rb) { return static_cast<b2Body*>(rb.body_); }
    static void setBody(RigidBody2D& rb, b2Body* b) { rb.body_ = b; }
    static b2Fixture* fixture(const BoxCollider2D& c) { return static_cast<b2Fixture*>(c.fixture_); }
    static void setFixture(BoxCollider2D& c, b2Fixture* f) { c.fixture_ = f; }
    static Vec2 cachedVelocity(const RigidBody2D& rb) { return rb.velocity_; }
    static bool& syncDue(BoxCollider2D& c) { return c.syncDue_; }
    static bool& syncDue(RigidBody2D& rb) { return rb.syncDue_; }
};

// Marks a collider or body due for a sync at the next step, and tells its
// physics, if it has one yet, that a sync is wanted.
void markDue(BoxCollider2D& c);
void markDue(RigidBody2D& rb);

// The shape a collider's fixture was built with; a change rebuilds it.
struct FixtureSpec {
    Vec2 halfSize, center;
    float friction = 0, restitution = 0, density = 0;
    bool sensor = false;
    bool operator==(const FixtureSpec& o) const {
        return halfSize.x == o.halfSize.x && halfSize.y == o.halfSize.y && center.x == o.center.x &&
               center.y == o.center.y && friction == o.friction && restitution == o.restitution &&
               density == o.density && sensor == o.sensor;
    }
};

struct ColliderEntry {
    BoxCollider2D* collider = nullptr;
    b2Body* staticBody = nullptr;  // own body when the object has no RigidBody2D
    FixtureSpec built;
    bool moving = false;  // static body pushed towards its object this step
    b2Vec2 target{0, 0};
    float targetAngle = 0;
    // A static body travels its object's path at the pace the object moved:
    // `seenAt` is the scene time of the place it heads for, `bodyAt` the
    // scene time of the point of the path it is at. It lags while it has
    // not arrived (a solid one never moves faster than a wall may).
    double seenAt = 0, bodyAt = 0;
    bool lagging = false;
    // The velocity the static body moved at in the last step, and that body.
    b2Vec2 pace{0, 0};
    b2Vec2 paceBefore{0, 0};  // the pace of the step before, while a step works out what changed
    const b2Body* paceBody = nullptr;
    // As last synced: whether a rigid body carries one of its parents (then
    // it is synced every step).
    bool ridesOnBody = false;
    // The ray casts' view of the box (its world corners, centre and reach):
    // checked again only after a transform anywhere (the epoch), and made
    // again only when a transform at or above the box changed (the stamp).
    struct Shape {
        uint64_t epoch = 0;
        uint64_t stamp = ~uint64_t(0);  // the highest transform stamp above the box when made; none yet
        Vec2 size, offset;
        Quad corners;
        Vec2 centre;
        float reachSq = 0;  // squared, with a margin that keeps rounding on the safe side
    };
    mutable Shape shape;
};

struct PendingContact {
    ObjRef a, b;
    Vec2 velocityA, velocityB;
};

class ContactQueue : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    std::vector<PendingContact> pending;
};

// Which pairs of layers meet: bit j of row i says layer i meets layer j
// (kept symmetric). Box2D's own category filter applies on top.
class LayerFilter : public b2ContactFilter {
public:
    LayerFilter() { rows.fill(kAllLayers); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    std::array<LayerMask, 32> rows;
};

struct Physics::Impl {
    std::unique_ptr<b2World> world;
    ContactQueue contacts;
    LayerFilter layerFilter;
    std::vector<RigidBody2D*> bodies;     // registration order: deterministic
    std::vector<ColliderEntry> colliders;
    double accumulator = 0;
    double clock = 0;      // game time handed to the physics so far
    double sceneTime = 0;  // game time of the scene's places the steps of this frame see
    double lastStepSceneTime = 0;  // the scene time the step before saw
    bool writingBack = false;
    bool atRest = false;  // see Physics::bodiesAtRest
    // Something was marked due since the last sync, or a collider needs one
    // every step (it rides on a body, or its body is still on its way).
    bool syncWanted = true;
    // A change only a step of Box2D's own takes in (pairs to judge again).
    bool stepDue = false;
    uint64_t transformEpoch = 1;  // counts transform changes anywhere in the scene
    uint64_t layerEpoch = 1;      // counts layer changes and collider (un)registrations
    // The colliders, by index, whose layer a ray mask can see; most rays are
    // cast on the piece layer, which holds a few of the scene's colliders.
    struct Candidates {
        LayerMask mask = 0;
        uint64_t epoch = 0;
        std::vector<size_t> entries;
    };
    mutable std::vector<Candidates> candidates;
    void newWorld();
};

// The physics of the object's scene (null for a scene with no engine).
Physics* physicsOf(const GameObject& o);
Physics* physicsOf(const Component& c);  // null too for a component not attached

void registerBody(RigidBody2D& rb);
void unregisterBody(RigidBody2D& rb);
void registerCollider(BoxCollider2D& c);
void unregisterCollider(BoxCollider2D& c);

// Before a step: bodies follow their objects (static ones by velocity).
// True when that changed the world (a body or fixture made, dropped, moved
// or switched).
bool syncBodiesToScene(Physics::Impl& im);
// After a step: objects follow their moving bodies; static bodies that
// arrived snap onto their objects, the others stay where the step took them.
void syncSceneToBodies(Physics::Impl& im);
void dispatchContacts(Physics::Impl& im);
// Before a step, after the sync: what rests on a wall that changed its
// velocity takes the `share` of the same change. The walls' paces are kept
// even at 0, so a share raised again judges only the changes that follow.
void carryWithMovingWalls(Physics::Impl& im, float share);

// Code moved an object: rigid bodies in its subtree jump with it, and its
// colliders are due for a sync.
void physicsTransformChanged(GameObject& root);
// The colliders of the object and of everything below it are due for a sync
// at the next step.
void markCollidersDue(GameObject& o);
// An object changed layer: ray casts look their candidates up again.
void physicsLayersChanged(const GameObject& o);

BoxCollider2D* colliderOf(b2Fixture* f);

}  // namespace plat
