#pragma once
// The physics world: Box2D 2.4 with a fixed step, ray casts by layer mask,
// contact-enter reports queued during the step and dispatched after it.
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/physics/layers.h"
#include "platform/scene/object_ref.h"

namespace plat {

class BoxCollider2D;

struct RayHit {
    ObjRef object;
    BoxCollider2D* collider = nullptr;
    Vec2 point;
    float distance = 0;  // 0 when the ray starts inside the collider
};

struct Contact2D {
    ObjRef other;
    Vec2 relativeVelocity;  // of the pair, before the collision was resolved
};

class Physics {
public:
    static constexpr float kFixedStep = 0.02f;
    // The fastest a solid collider without a rigid body is carried after its
    // object: above the strongest shake stroke (about 5.4 a second along its
    // diagonal), far below a one-step jump. A bigger move is spread over
    // steps at this speed.
    static constexpr float kMaxWallSpeed = 6.f;
    Physics();
    ~Physics();

    Vec2 gravity{0, -9.81f};
    // The share of a box of walls' change of velocity that the bodies resting
    // in it take when it turns or starts at once. At 1 the box carries them
    // instead of throwing them up its slopes; below it the contacts take the
    // rest of the change, and a shaken box jostles what it holds; at 0 the
    // walls reach the bodies through the contacts alone.
    float wallsCarryWhatRests = 1.f;

    // Advances game time: as many fixed steps as fit in the accumulated time.
    void simulate(float gameDt);
    // One fixed step: sync transforms to bodies, step, sync back, dispatch contacts.
    void step();

    // True when every rigid body is known to stand still: the last step
    // found the world asleep and unchanged, with no velocity anywhere, and no
    // body has been made or given a velocity since. Watching a resting pile
    // can then skip looking at each piece.
    bool bodiesAtRest() const;

    // dir need not be normalised; length is in world units along the unit dir.
    std::optional<RayHit> raycast(Vec2 origin, Vec2 dir, float length, LayerMask mask) const;
    std::vector<RayHit> raycastAll(Vec2 origin, Vec2 dir, float length, LayerMask mask) const;

    // Which layers `layer` meets: a pair of colliders meets only when each
    // one's layer meets the other's. Every layer meets every layer at first.
    void setLayerCollisions(int layer, LayerMask meets);
    void clear();  // drop all bodies (scene reload)

    // Engine internals.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
