// Ray casts against the colliders as the scene places them right now, so
// objects moved or created this frame are seen before the next step.
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/box_geometry.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/game_object.h"

namespace plat {

namespace {

// Longer rays see the same as this one; it keeps the float maths finite.
constexpr float kLongestRay = 1e6f;

// The layer first: most colliders (walls, buttons) are off the ray's layers,
// and the walk up the hierarchy is the costly part of the test.
bool queryable(const BoxCollider2D& c, LayerMask mask) {
    const GameObject& o = c.gameObject();
    if (!c.enabled() || o.layer() < 0 || o.layer() >= 32 || (mask & (LayerMask(1) << o.layer())) == 0) return false;
    return o.activeInHierarchy();
}

// How far the box can reach from its centre: its half diagonal times the
// largest scale factor of each level above it, an upper bound whatever the
// rotations.
float reach(const BoxCollider2D& c) {
    float factor = 1;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent().get()) {
        const Vec3 s = o->localScale();
        factor *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    return factor * 0.5f * std::hypot(c.size.x, c.size.y);
}

// The rules cast many short rays: a box whose reach stays clear of the ray
// needs no corners worked out. The margin keeps rounding on the safe side.
bool outOfReach(const BoxCollider2D& c, Vec2 origin, Vec2 unit, float length) {
    const Vec2 centre = c.gameObject().transformPoint({c.offset.x, c.offset.y, 0}).xy();
    const Vec2 d{centre.x - origin.x, centre.y - origin.y};
    const float along = std::clamp(d.x * unit.x + d.y * unit.y, 0.f, length);
    const float dx = d.x - unit.x * along, dy = d.y - unit.y * along;
    const float r = reach(c) * 1.001f + 1e-4f;
    return dx * dx + dy * dy > r * r;
}

// Every hit, in collider registration order; `firstOnly` keeps the nearest.
std::vector<RayHit> castRay(const Physics::Impl& im, Vec2 origin, Vec2 dir, float length, LayerMask mask,
                            bool firstOnly) {
    std::vector<RayHit> hits;
    const float norm = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (!(norm > 0) || !std::isfinite(norm) || std::isnan(length)) {
        logLine("raycast: the ray has no direction; nothing hit");
        return hits;
    }
    const Vec2 unit{dir.x / norm, dir.y / norm};
    length = std::clamp(length, 0.f, kLongestRay);
    for (const ColliderEntry& e : im.colliders) {
        BoxCollider2D& c = *e.collider;
        if (!queryable(c, mask) || outOfReach(c, origin, unit, length)) continue;
        const auto t = rayEntry(worldCorners(c), origin, unit, length);
        if (!t) continue;
        RayHit hit{c.objRef(), &c, {origin.x + unit.x * *t, origin.y + unit.y * *t}, *t};
        if (firstOnly && !hits.empty()) {
            if (hit.distance < hits[0].distance) hits[0] = hit;
        } else {
            hits.push_back(hit);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace

std::optional<RayHit> Physics::raycast(Vec2 origin, Vec2 dir, float length, LayerMask mask) const {
    auto hits = castRay(*impl_, origin, dir, length, mask, true);
    if (hits.empty()) return std::nullopt;
    return hits[0];
}

std::vector<RayHit> Physics::raycastAll(Vec2 origin, Vec2 dir, float length, LayerMask mask) const {
    return castRay(*impl_, origin, dir, length, mask, false);
}

}  // namespace plat
