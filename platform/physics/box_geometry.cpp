/*
 * Turns a box collider into its four world corners and tests points and rays against them. Both
 * tests take the inside to lie left of each edge, so they need the counter-clockwise order that
 * worldCorners() ensures.
 */
#include "platform/physics/box_geometry.h"

#include <algorithm>

#include "platform/physics/physics_components.h"
#include "platform/scene/game_object.h"

namespace plat {

namespace {
// Positive when b points to the left of a, zero when they are parallel.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
}  // namespace

Quad worldCorners(const BoxCollider2D& c) {
    const GameObject& o = c.gameObject();
    const Vec2 size = c.size(), offset = c.offset();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    Quad q;
    for (int i = 0; i < 4; ++i) q[size_t(i)] = o.transformPoint({offset.x + local[i].x, offset.y + local[i].y, 0}).xy();
    // A mirrored object turns the winding round.
    if (cross(minus(q[1], q[0]), minus(q[2], q[0])) < 0) std::reverse(q.begin(), q.end());
    return q;
}

bool quadContains(const Quad& q, Vec2 p) {
    // A cross product of zero puts the point on the edge's line, which still counts as inside.
    for (size_t i = 0; i < 4; ++i)
        if (cross(minus(q[(i + 1) % 4], q[i]), minus(p, q[i])) < 0) return false;
    return true;
}

// Clips the ray against each edge's half-plane (Cyrus-Beck).
std::optional<float> rayEntry(const Quad& q, Vec2 origin, Vec2 unitDir, float length) {
    // [lower, upper] is the stretch of ray inside the edges handled so far; starting at 0 gives 0
    // for an origin inside.
    float lower = 0, upper = length;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 edge = minus(q[(i + 1) % 4], q[i]);
        // The edge turned clockwise: a bottom edge (1, 0) gives (0, -1), pointing down.
        const Vec2 outward{edge.y, -edge.x};
        const float numer = outward.x * (q[i].x - origin.x) + outward.y * (q[i].y - origin.y);
        const float denom = outward.x * unitDir.x + outward.y * unitDir.y;
        if (denom == 0) {
            // Parallel to this edge and beyond it, the ray can never get in.
            if (numer < 0) return std::nullopt;
            continue;
        }
        const float t = numer / denom;
        // A negative denom means crossing inwards. For the square from 0 to 1, a ray from (-2,
        // 0.5) along +x enters at 2 and leaves at 3, so the result is 2.
        if (denom < 0) lower = std::max(lower, t);
        else upper = std::min(upper, t);
        if (lower > upper) return std::nullopt;
    }
    return lower;
}

}  // namespace plat
