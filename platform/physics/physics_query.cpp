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

bool onMask(const BoxCollider2D& c, LayerMask mask) {
    const int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (LayerMask(1) << layer)) != 0;
}

// The colliders on the mask's layers, in registration order, worked out again
// only after a layer change or a collider comes or goes.
const std::vector<size_t>& candidatesFor(const Physics::Impl& im, LayerMask mask) {
    auto it = std::find_if(im.candidates.begin(), im.candidates.end(), [mask](const auto& c) { return c.mask == mask; });
    if (it == im.candidates.end()) it = im.candidates.insert(im.candidates.end(), {mask, 0, {}});
    if (it->epoch != im.layerEpoch) {
        it->entries.clear();
        for (size_t i = 0; i < im.colliders.size(); ++i)
            if (onMask(*im.colliders[i].collider, mask)) it->entries.push_back(i);
        it->epoch = im.layerEpoch;
    }
    return it->entries;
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
    return factor * 0.5f * std::hypot(c.size().x, c.size().y);
}

// The highest transform stamp on the way up from the box's object.
uint64_t stampAbove(const GameObject& o) {
    uint64_t stamp = 0;
    for (const GameObject* a = &o; a; a = a->parent().get()) stamp = std::max(stamp, a->transformStamp());
    return stamp;
}

// The rules cast many short rays between moves: the box's corners are
// worked out again only after a transform above it or its own fields change.
// While nothing in the scene moves (the epoch holds) not even that is asked.
const ColliderEntry::Shape& shapeOf(const ColliderEntry& e, uint64_t epoch) {
    ColliderEntry::Shape& s = e.shape;
    const BoxCollider2D& c = *e.collider;
    const bool sameFields = s.size == c.size() && s.offset == c.offset();
    if (s.epoch == epoch && sameFields) return s;
    s.epoch = epoch;
    const uint64_t stamp = stampAbove(c.gameObject());
    if (s.stamp == stamp && sameFields) return s;
    s.stamp = stamp;
    s.size = c.size();
    s.offset = c.offset();
    s.corners = worldCorners(c);
    s.centre = c.gameObject().transformPoint({c.offset().x, c.offset().y, 0}).xy();
    const float r = reach(c) * 1.001f + 1e-4f;  // rounding stays on the safe side
    s.reachSq = r * r;
    return s;
}

// A box whose reach stays clear of the ray cannot be hit.
bool outOfReach(const ColliderEntry::Shape& s, Vec2 origin, Vec2 unit, float length) {
    const float dx = s.centre.x - origin.x, dy = s.centre.y - origin.y;
    const float along = std::clamp(dx * unit.x + dy * unit.y, 0.f, length);
    const float ex = dx - unit.x * along, ey = dy - unit.y * along;
    return ex * ex + ey * ey > s.reachSq;
}

// Calls onHit with every hit, in collider registration order.
template <class OnHit>
void castRay(const Physics::Impl& im, Vec2 origin, Vec2 dir, float length, LayerMask mask, OnHit onHit) {
    const float norm = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (!(norm > 0) || !std::isfinite(norm) || std::isnan(length)) {
        logLine("raycast: the ray has no direction; nothing hit");
        return;
    }
    const Vec2 unit{dir.x / norm, dir.y / norm};
    length = std::clamp(length, 0.f, kLongestRay);
    for (size_t i : candidatesFor(im, mask)) {
        const ColliderEntry& e = im.colliders[i];
        BoxCollider2D& c = *e.collider;
        const ColliderEntry::Shape& shape = shapeOf(e, im.transformEpoch);
        if (outOfReach(shape, origin, unit, length)) continue;
        if (!c.enabled() || !c.gameObject().activeInHierarchy()) continue;
        const auto t = rayEntry(shape.corners, origin, unit, length);
        if (t) onHit(RayHit{c.objRef(), &c, {origin.x + unit.x * *t, origin.y + unit.y * *t}, *t});
    }
}

}  // namespace

// Box2D judges a pair again only when it first meets or a fixture is
// refiltered: without this a piece would stay held by a support moved to a
// layer it does not meet. The next step runs even while everything sleeps.
void physicsLayersChanged(const GameObject& o) {
    Physics* p = physicsOf(o);
    if (!p) return;
    Physics::Impl& im = p->impl();
    ++im.layerEpoch;
    for (const ColliderEntry& e : im.colliders) {
        if (&e.collider->gameObject() != &o) continue;
        if (b2Fixture* f = PhysicsAccess::fixture(*e.collider)) {
            f->Refilter();
            im.stepDue = true;
        }
    }
}

// The rules cast a few hundred of these per search: no list, no sort.
std::optional<RayHit> Physics::raycast(Vec2 origin, Vec2 dir, float length, LayerMask mask) const {
    std::optional<RayHit> nearest;
    castRay(*impl_, origin, dir, length, mask, [&](const RayHit& hit) {
        if (!nearest || hit.distance < nearest->distance) nearest = hit;
    });
    return nearest;
}

std::vector<RayHit> Physics::raycastAll(Vec2 origin, Vec2 dir, float length, LayerMask mask) const {
    std::vector<RayHit> hits;
    castRay(*impl_, origin, dir, length, mask, [&](const RayHit& hit) { hits.push_back(hit); });
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace plat
