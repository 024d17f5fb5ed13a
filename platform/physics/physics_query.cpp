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

bool queryable(const BoxCollider2D& c, LayerMask mask) {
    const GameObject& o = c.gameObject();
    if (!c.enabled() || !o.activeInHierarchy()) return false;
    return o.layer() >= 0 && o.layer() < 32 && (mask & (LayerMask(1) << o.layer())) != 0;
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
        if (!queryable(c, mask)) continue;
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
