#include "platform/physics/physics.h"


#include "platform/physics/physics_internal.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace plat {

namespace {
// A frame never runs more than this many steps; the rest of a long stall is dropped.
constexpr int kMaxStepsPerFrame = 16;
constexpr double kStepTolerance = 1e-9;

bool anyAwake(const b2World& world) {
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->IsEnabled()) return true;
    return false;
}

// Disabled bodies and bodies not made yet count too: they keep their velocity.
bool allStill(const Physics::Impl& im) {
    for (const RigidBody2D* rb : im.bodies) {
        const Vec2 v = rb->velocity();
        if (v.x != 0 || v.y != 0) return false;
    }
    return true;
}
}  // namespace

Physics* physicsOf(const GameObject& o) { return o.scene().physics(); }
Physics* physicsOf(const Component& c) { return c.attached() ? physicsOf(c.gameObject()) : nullptr; }

void Physics::Impl::newWorld() {
    world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    world->SetContactListener(&contacts);
    world->SetContactFilter(&layerFilter);
}

// Forgets every Box2D handle; the bodies are rebuilt by the next step.
static void dropHandles(Physics::Impl& im) {
    for (RigidBody2D* rb : im.bodies) PhysicsAccess::setBody(*rb, nullptr);
    for (ColliderEntry& e : im.colliders) {
        PhysicsAccess::setFixture(*e.collider, nullptr);
        PhysicsAccess::syncDue(*e.collider) = true;
        e.staticBody = nullptr;
        e.moving = e.lagging = false;
    }
    im.syncWanted = true;
}

Physics::Physics() : impl_(std::make_unique<Impl>()) {
    impl_->newWorld();
}

Physics::~Physics() {
    dropHandles(*impl_);
}

void Physics::simulate(float gameDt) {
    if (!(gameDt > 0)) return;
    // The scene was last updated at the time before this frame's.
    impl_->sceneTime = impl_->clock;
    impl_->clock += gameDt;
    impl_->accumulator += gameDt;
    int steps = 0;
    while (impl_->accumulator + kStepTolerance >= kFixedStep) {
        impl_->accumulator -= kFixedStep;
        if (++steps > kMaxStepsPerFrame) {
            impl_->accumulator = 0;
            break;
        }
        step();
    }
    if (impl_->accumulator < 0) impl_->accumulator = 0;
}

void Physics::step() {
    Impl& im = *impl_;
    im.world->SetGravity(b2Vec2(gravity.x, gravity.y));
    // Still bodies in a world that nothing has touched since: the sync,
    // the walls and Box2D would all find nothing to do.
    if (im.atRest && !im.syncWanted && !im.stepDue) {
        im.lastStepSceneTime = im.sceneTime;
        return;
    }
    const bool changed = syncBodiesToScene(im);
    carryWithMovingWalls(im, wallsCarryWhatRests);
    // A pile at rest costs almost nothing: a world asleep that nothing has
    // changed would step to exactly where it is, so Box2D is not asked to,
    // and every body is still where its object is.
    if (changed || im.stepDue || anyAwake(*im.world)) {
        im.stepDue = false;
        im.world->Step(kFixedStep, 8, 3);
        syncSceneToBodies(im);
        im.atRest = false;
    } else if (!im.atRest) {
        im.atRest = allStill(im);
    }
    im.lastStepSceneTime = im.sceneTime;
    dispatchContacts(im);
}

bool Physics::bodiesAtRest() const { return impl_->atRest; }

void Physics::setLayerCollisions(int layer, LayerMask meets) {
    auto& rows = impl_->layerFilter.rows;
    rows.at(size_t(layer)) = meets;
    for (size_t other = 0; other < rows.size(); ++other) {
        const LayerMask bit = LayerMask(1) << layer;
        rows[other] = (meets >> other) & 1u ? rows[other] | bit : rows[other] & ~bit;
    }
    // Pairs already touching are judged again at the next step, which runs
    // even while everything sleeps: a pair parted there wakes its bodies.
    impl_->stepDue = true;
    for (b2Body* b = impl_->world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void Physics::clear() {
    dropHandles(*impl_);
    impl_->contacts.pending.clear();
    impl_->accumulator = 0;
    impl_->atRest = false;
    impl_->stepDue = false;
    impl_->clock = impl_->sceneTime = impl_->lastStepSceneTime = 0;
    impl_->newWorld();
}

}  // namespace plat
