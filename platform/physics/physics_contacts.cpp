// Contact-enter reports: queued while Box2D steps, handed out after it.
#include "platform/physics/physics_internal.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace plat {

namespace {

Vec2 velocityOf(const b2Body* b) {
    const b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
}

void deliver(ObjRef self, ObjRef other, Vec2 relative) {
    GameObject* o = self.get();
    if (!o || !o->activeInHierarchy() || !other.alive()) return;
    const Contact2D contact{other, relative};
    for (size_t i = 0; i < o->components().size(); ++i) {
        Behaviour* b = o->components()[i]->asBehaviour();
        if (b && b->enabled) b->onContactEnter(contact);
        o = self.get();
        if (!o) return;
    }
}

}  // namespace

BoxCollider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer);
}

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const BoxCollider2D* ca = colliderOf(a);
    const BoxCollider2D* cb = colliderOf(b);
    if (ca && cb) {
        const int la = ca->gameObject().layer(), lb = cb->gameObject().layer();
        if (!((rows[size_t(la)] >> lb) & 1u)) return false;
    }
    return b2ContactFilter::ShouldCollide(a, b);
}

// Runs inside the step, before the solver: the velocities are those the pair
// met with. Nothing here may touch the world.
void ContactQueue::BeginContact(b2Contact* contact) {
    BoxCollider2D* a = colliderOf(contact->GetFixtureA());
    BoxCollider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    pending.push_back({a->objRef(), b->objRef(), velocityOf(contact->GetFixtureA()->GetBody()),
                       velocityOf(contact->GetFixtureB()->GetBody())});
}

// Each side hears about the other, with its own velocity relative to it.
void dispatchContacts(Physics::Impl& im) {
    std::vector<PendingContact> batch;
    batch.swap(im.contacts.pending);
    for (const PendingContact& c : batch) {
        const Vec2 ab{c.velocityA.x - c.velocityB.x, c.velocityA.y - c.velocityB.y};
        deliver(c.a, c.b, ab);
        deliver(c.b, c.a, {-ab.x, -ab.y});
    }
}

}  // namespace plat
