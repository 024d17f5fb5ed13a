/*
 * Builds a second Box2D world from a running Field, so that the cost of the physics alone can be
 * set against the full engine's. The constructor reads the game's world once and copies what is
 * needed; after that the two worlds share nothing. A run then goes through lift, which puts the
 * pile back above its cells, and step or sleep, which let it fall.
 */
#include "bench/bare_world.h"

#include "core/scene_access.h"
#include "platform/physics/physics_internal.h"

namespace bench {
namespace {

// CreateFixture clones the shape, so pointing the definition at the source's shape is enough.
// Density has to be carried over because Box2D works out the body's mass from it.
void copyFixtures(const b2Body& from, b2Body& to) {
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2FixtureDef d;
        d.shape = f->GetShape();
        d.density = f->GetDensity();
        d.friction = f->GetFriction();
        d.restitution = f->GetRestitution();
        to.CreateFixture(&d);
    }
}

// Velocities are not copied: the new body starts still. The world owns it, so the pointer holds as
// long as the world does.
b2Body* copyBody(b2World& world, const b2Body& from) {
    b2BodyDef d;
    d.type = from.GetType();
    d.position = from.GetPosition();
    d.angle = from.GetAngle();
    d.linearDamping = from.GetLinearDamping();
    d.angularDamping = from.GetAngularDamping();
    d.fixedRotation = from.IsFixedRotation();
    d.bullet = from.IsBullet();
    d.gravityScale = from.GetGravityScale();
    b2Body* to = world.CreateBody(&d);
    copyFixtures(from, *to);
    return to;
}

// The floor teeth and the side walls: every fixed body that collides.
// Without the walls a pile spreads off the teeth and never comes to rest.
bool fixedCollider(const b2Body& b) {
    if (b.GetType() == b2_dynamicBody) return false;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return true;
    return false;
}

}  // namespace

BareWorld::BareWorld(Field& field) {
    const b2World& game = *field.game().engine().physics().impl().world;
    world_.SetGravity(game.GetGravity());
    // Kinematic bodies pass fixedCollider too; their copies are made static, as nothing here moves
    // them.
    for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext())
        if (fixedCollider(*b)) copyBody(world_, *b)->SetType(b2_staticBody);
    for (plat::ObjRef p : field.pieces()) {
        plat::RigidBody2D* rb = jogo::corpo(p);
        const b2Body* body = rb ? plat::PhysicsAccess::body(*rb) : nullptr;
        // A piece without a body is left out of both lists, which keeps pieces_[i] and cells_[i] a
        // pair, as lift needs.
        if (!body) continue;
        pieces_.push_back(copyBody(world_, *body));
        cells_.push_back(body->GetPosition());
    }
}

void BareWorld::lift() {
    for (size_t i = 0; i < pieces_.size(); ++i) {
        pieces_[i]->SetTransform(cells_[i] + b2Vec2(0, Field::kLift), pieces_[i]->GetAngle());
        pieces_[i]->SetLinearVelocity(b2Vec2(0, 0));
        pieces_[i]->SetAngularVelocity(0);
        // SetTransform and zero velocities don't wake a sleeping body; without this a settled pile
        // would hang in the air.
        pieces_[i]->SetAwake(true);
    }
}

void BareWorld::step() { world_.Step(plat::Physics::kFixedStep, 8, 3); }

bool BareWorld::sleep() {
    for (int i = 0; i < 600 && awake() > 0; ++i) step();
    return awake() == 0;
}

// Counts the pieces alone, so the static copies can't keep sleep from ending.
int BareWorld::awake() const {
    int n = 0;
    for (const b2Body* b : pieces_) n += b->IsAwake() ? 1 : 0;
    return n;
}

}  // namespace bench
