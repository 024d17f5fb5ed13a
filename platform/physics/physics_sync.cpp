// Keeping Box2D bodies and scene transforms in step with each other.
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/game_object.h"

namespace plat {

namespace {

// Default material of objects without a rigid body.
constexpr float kStaticFriction = 0.1f;
// Box2D cannot hold a box thinner than its slop; smaller sizes are raised to this.
constexpr float kMinHalfSize = 0.5f * b2_linearSlop;
constexpr float kSameSpot = 1e-5f;

bool near(b2Vec2 a, b2Vec2 b) { return std::fabs(a.x - b.x) <= kSameSpot && std::fabs(a.y - b.y) <= kSameSpot; }

b2Vec2 placeOf(const GameObject& o) {
    const Vec3 p = o.position();
    return {p.x, p.y};
}

b2Body* makeBody(b2World& world, const GameObject& o, b2BodyType type, Vec2 velocity) {
    b2BodyDef def;
    def.type = type;
    def.position = placeOf(o);
    def.angle = radians(o.rotation());
    def.fixedRotation = true;
    def.linearVelocity = b2Vec2(velocity.x, velocity.y);
    def.enabled = o.activeInHierarchy();
    return world.CreateBody(&def);
}

// Each sync step says whether it changed the world (a body or fixture made,
// dropped, moved or switched).
bool syncRigidBody(b2World& world, RigidBody2D& rb) {
    GameObject& o = rb.gameObject();
    b2Body* body = PhysicsAccess::body(rb);
    if (!body) {
        PhysicsAccess::setBody(rb, makeBody(world, o, rb.isKinematic() ? b2_kinematicBody : b2_dynamicBody,
                                            PhysicsAccess::cachedVelocity(rb)));
        PhysicsAccess::syncDue(rb) = false;
        return true;
    }
    if (!PhysicsAccess::syncDue(rb)) return false;
    PhysicsAccess::syncDue(rb) = false;
    bool changed = false;
    const bool active = o.activeInHierarchy();
    if (body->IsEnabled() != active) {
        body->SetEnabled(active);
        changed = true;
    }
    const float angle = radians(o.rotation());
    if (!near(body->GetPosition(), placeOf(o)) || std::fabs(body->GetAngle() - angle) > kSameSpot) {
        body->SetTransform(placeOf(o), angle);
        body->SetAwake(true);
        changed = true;
    }
    return changed;
}

float halfExtent(float size, float scale, const std::string& name) {
    const float h = std::fabs(size * scale) * 0.5f;
    if (h >= kMinHalfSize) return h;
    static bool warned = false;
    if (!warned) logLine("box collider on " + name + " is thinner than the physics can hold; widened");
    warned = true;
    return kMinHalfSize;
}

FixtureSpec specFor(const BoxCollider2D& c, const GameObject& o, const RigidBody2D* rb) {
    const Vec3 s = o.lossyScale();
    FixtureSpec spec;
    const Vec2 size = c.size(), offset = c.offset();
    spec.halfSize = {halfExtent(size.x, s.x, o.name()), halfExtent(size.y, s.y, o.name())};
    spec.center = {offset.x * s.x, offset.y * s.y};
    spec.friction = rb ? rb->friction : kStaticFriction;
    spec.restitution = rb ? rb->restitution : 0.f;
    spec.density = rb ? rb->density : 0.f;
    spec.sensor = c.isTrigger();
    return spec;
}

b2Fixture* makeFixture(b2Body& body, const FixtureSpec& spec, BoxCollider2D& c) {
    b2PolygonShape box;
    box.SetAsBox(spec.halfSize.x, spec.halfSize.y, b2Vec2(spec.center.x, spec.center.y), 0);
    b2FixtureDef def;
    def.shape = &box;
    def.friction = spec.friction;
    def.restitution = spec.restitution;
    def.density = spec.density;
    def.isSensor = spec.sensor;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return body.CreateFixture(&def);
}

bool dropStaticBody(b2World& world, ColliderEntry& e) {
    if (!e.staticBody) return false;
    b2Fixture* fx = PhysicsAccess::fixture(*e.collider);
    if (fx && fx->GetBody() == e.staticBody) PhysicsAccess::setFixture(*e.collider, nullptr);
    world.DestroyBody(e.staticBody);
    e.staticBody = nullptr;
    e.moving = e.lagging = false;
    return true;
}

// The share of the way from the body to its object that this step covers.
// The object's path since `bodyAt` is taken as travelled evenly, so the body
// moves at the object's own pace, however the frames and steps fall (a
// step after two frames would otherwise move two frames' distance in one
// step's time); a solid body also keeps under the wall speed.
float shareThisStep(const ColliderEntry& e, b2Vec2 gap) {
    const double span = e.seenAt - e.bodyAt;
    float share = span > Physics::kFixedStep ? float(Physics::kFixedStep / span) : 1.f;
    const float reach = Physics::kMaxWallSpeed * Physics::kFixedStep, travel = share * gap.Length();
    if (!e.collider->isTrigger() && travel > reach) share *= reach / travel;
    return share;
}

// A static body is kinematic underneath: when its object has moved, it gets
// the velocity that carries it along its object's path this step, so it
// pushes what it meets instead of passing through it.
bool steerStaticBody(Physics::Impl& im, ColliderEntry& e, const GameObject& o) {
    const bool active = o.activeInHierarchy();
    bool changed = false;
    if (!e.staticBody) {
        e.staticBody = makeBody(*im.world, o, b2_kinematicBody, {});
        e.lagging = false;
        changed = true;
    }
    b2Body& body = *e.staticBody;
    if (body.IsEnabled() != active) {
        body.SetEnabled(active);
        changed = true;
    }
    const b2Vec2 place = placeOf(o);
    const float angle = radians(o.rotation());
    if (!near(place, e.target) || std::fabs(angle - e.targetAngle) > kSameSpot) {
        // A body that had arrived was at its object's place as of the last step.
        if (!e.lagging) e.bodyAt = im.lastStepSceneTime;
        e.seenAt = im.sceneTime;
    }
    e.target = place;
    e.targetAngle = angle;
    e.moving = false;
    if (near(body.GetPosition(), e.target) && std::fabs(body.GetAngle() - e.targetAngle) <= kSameSpot) {
        e.lagging = false;
        return changed;
    }
    if (!active) {
        body.SetTransform(e.target, e.targetAngle);
        e.lagging = false;
        return true;
    }
    const b2Vec2 gap = e.target - body.GetPosition();
    const float share = shareThisStep(e, gap);
    const float inv = share / Physics::kFixedStep;
    body.SetLinearVelocity(inv * gap);
    body.SetAngularVelocity(inv * (e.targetAngle - body.GetAngle()));
    body.SetAwake(true);
    e.bodyAt += share * (e.seenAt - e.bodyAt);
    e.lagging = share < 1.f;
    e.moving = true;
    return true;
}

bool underRigidBody(const GameObject& o) {
    for (const GameObject* a = o.parent().get(); a; a = a->parent().get())
        if (a->getComponent<RigidBody2D>()) return true;
    return false;
}

bool syncCollider(Physics::Impl& im, ColliderEntry& e) {
    b2World& world = *im.world;
    BoxCollider2D& c = *e.collider;
    GameObject& o = c.gameObject();
    RigidBody2D* rb = o.getComponent<RigidBody2D>();
    e.ridesOnBody = !rb && underRigidBody(o);
    b2Body* host = nullptr;
    bool changed = false;
    if (rb) {
        changed = dropStaticBody(world, e);
        host = PhysicsAccess::body(*rb);
        if (!host) return changed;  // its rigid body registers with the next step: due till then
    } else {
        changed = steerStaticBody(im, e, o);
        host = e.staticBody;
    }
    const bool wanted = c.enabled() && o.activeInHierarchy();
    const FixtureSpec spec = specFor(c, o, rb);
    b2Fixture* fx = PhysicsAccess::fixture(c);
    if (fx && (!wanted || fx->GetBody() != host || !(spec == e.built))) {
        fx->GetBody()->DestroyFixture(fx);
        PhysicsAccess::setFixture(c, nullptr);
        changed = true;
    }
    if (wanted && !PhysicsAccess::fixture(c)) {
        PhysicsAccess::setFixture(c, makeFixture(*host, spec, c));
        e.built = spec;
        changed = true;
    }
    PhysicsAccess::syncDue(c) = false;
    return changed;
}

// Walls and buttons hold still almost always, and a body carries its own
// fixtures: a collider that no move, activity or change of its own has
// marked needs nothing.
bool settled(const ColliderEntry& e) {
    return !(e.ridesOnBody || e.moving || e.lagging || PhysicsAccess::syncDue(*e.collider));
}

}  // namespace

bool syncBodiesToScene(Physics::Impl& im) {
    if (!im.syncWanted) return false;
    bool changed = false, again = false;
    for (RigidBody2D* rb : im.bodies) changed |= syncRigidBody(*im.world, *rb);
    for (ColliderEntry& e : im.colliders) {
        if (settled(e)) continue;
        changed |= syncCollider(im, e);
        again |= !settled(e);
    }
    im.syncWanted = again;
    return changed;
}

void syncSceneToBodies(Physics::Impl& im) {
    im.writingBack = true;
    for (RigidBody2D* rb : im.bodies) {
        b2Body* body = PhysicsAccess::body(*rb);
        if (!body || !body->IsEnabled()) continue;
        GameObject& o = rb->gameObject();
        const Vec3 now = o.position();
        const b2Vec2 p = body->GetPosition();
        if (p.x != now.x || p.y != now.y) o.setPosition({p.x, p.y, now.z});
    }
    im.writingBack = false;
    for (ColliderEntry& e : im.colliders) {
        if (!e.moving || !e.staticBody) continue;
        if (!e.lagging) e.staticBody->SetTransform(e.target, e.targetAngle);
        e.staticBody->SetLinearVelocity(b2Vec2(0, 0));
        e.staticBody->SetAngularVelocity(0);
        e.moving = false;
    }
}

namespace {

void markOwnCollidersDue(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* box = componentAs<BoxCollider2D>(*c)) markDue(*box);
}

void followTransform(GameObject& o) {
    markOwnCollidersDue(o);
    if (auto* rb = o.getComponent<RigidBody2D>()) {
        markDue(*rb);
        if (b2Body* body = PhysicsAccess::body(*rb)) {
            body->SetTransform(placeOf(o), radians(o.rotation()));
            body->SetAwake(true);
        }
    }
    for (ObjRef k : o.children())
        if (GameObject* child = k.get()) followTransform(*child);
}

void wantSync(const Component& c) {
    if (Physics* p = physicsOf(c)) p->impl().syncWanted = true;
}

}  // namespace

void markDue(BoxCollider2D& c) {
    PhysicsAccess::syncDue(c) = true;
    wantSync(c);
}

void markDue(RigidBody2D& rb) {
    PhysicsAccess::syncDue(rb) = true;
    wantSync(rb);
}

void markCollidersDue(GameObject& o) {
    markOwnCollidersDue(o);
    for (ObjRef k : o.children())
        if (GameObject* child = k.get()) markCollidersDue(*child);
}

// While the step writes positions back, bodies are where their objects are
// already, and colliders riding on them are synced every step anyway.
void physicsTransformChanged(GameObject& root) {
    Physics* physics = physicsOf(root);
    if (!physics) return;
    ++physics->impl().transformEpoch;
    if (!physics->impl().writingBack) followTransform(root);
}

}  // namespace plat
