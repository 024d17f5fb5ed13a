// What a moving box of walls holds moves with it. Walls that turn or start
// at once change their velocity in one step; left to the contacts, a pile
// takes that change piece by piece, the pieces hit first are squeezed up the
// slopes of those behind, and they fly off when the walls turn again. So the
// bodies that rest on such walls, directly or through each other, and touch
// nothing that moves otherwise, take the walls' change of velocity before
// the step, as a pile carried in a box does: the contacts only settle what
// moves within the box. A wall that pushes a body across still ground is no
// box, and pushes it as before.
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/physics_internal.h"

namespace plat {

namespace {

// Walls moved together get velocities that differ by rounding.
constexpr float kSamePace = 1e-3f;

bool same(b2Vec2 a, b2Vec2 b) { return std::fabs(a.x - b.x) <= kSamePace && std::fabs(a.y - b.y) <= kSamePace; }

// A body's velocity in the step before and in this one.
struct Pace {
    b2Vec2 before, now;
    bool operator==(const Pace& o) const { return same(before, o.before) && same(now, o.now); }
};

bool solidTouch(const b2Contact& c) {
    return c.IsTouching() && c.IsEnabled() && !c.GetFixtureA()->IsSensor() && !c.GetFixtureB()->IsSensor();
}

class Walls {
public:
    explicit Walls(Physics::Impl& im) {
        for (ColliderEntry& e : im.colliders) {
            if (!e.staticBody) continue;
            const b2Vec2 now = e.moving ? e.staticBody->GetLinearVelocity() : b2Vec2(0, 0);
            e.paceBefore = e.paceBody == e.staticBody ? e.pace : b2Vec2(0, 0);
            e.pace = now;
            e.paceBody = e.staticBody;
            if (!same(e.paceBefore, now)) changed_.push_back(e.staticBody);
        }
        // Looked up only when a wall changes pace, which most steps none does.
        if (changed_.empty()) return;
        for (const ColliderEntry& e : im.colliders)
            if (e.staticBody) paces_[e.staticBody] = Pace{e.paceBefore, e.pace};
    }
    const std::vector<b2Body*>& changed() const { return changed_; }
    Pace of(b2Body* b) const {
        const auto it = paces_.find(b);
        return it != paces_.end() ? it->second : Pace{b->GetLinearVelocity(), b->GetLinearVelocity()};
    }

private:
    std::unordered_map<const b2Body*, Pace> paces_;
    std::vector<b2Body*> changed_;
};

// The dynamic bodies that touch `wall`, or touch one that does; empty when
// one of them also touches a solid that moves at another pace.
std::vector<b2Body*> heldBy(b2Body* wall, const Walls& walls, std::unordered_set<b2Body*>& seen) {
    const Pace frame = walls.of(wall);
    std::vector<b2Body*> held;
    bool boxed = true;
    auto reach = [&](b2Body& from) {
        for (b2ContactEdge* c = from.GetContactList(); c; c = c->next) {
            b2Body* other = c->other;
            if (!solidTouch(*c->contact) || !seen.insert(other).second) continue;
            if (other->GetType() == b2_dynamicBody) held.push_back(other);
            else boxed = boxed && walls.of(other) == frame;
        }
    };
    seen.insert(wall);
    reach(*wall);
    for (size_t i = 0; i < held.size(); ++i) reach(*held[i]);
    if (!boxed) held.clear();
    return held;
}

}  // namespace

void carryWithMovingWalls(Physics::Impl& im, float share) {
    const Walls walls(im);
    if (!(share > 0)) return;
    std::unordered_set<b2Body*> seen;
    for (b2Body* wall : walls.changed()) {
        if (seen.count(wall)) continue;
        const Pace p = walls.of(wall);
        for (b2Body* b : heldBy(wall, walls, seen)) b->SetLinearVelocity(b->GetLinearVelocity() + share * (p.now - p.before));
    }
}

}  // namespace plat
