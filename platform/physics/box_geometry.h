#pragma once
// A box collider as the quad it covers in the world, for exact point and ray tests.
#include <array>
#include <optional>

#include "platform/math.h"

namespace plat {

class BoxCollider2D;

using Quad = std::array<Vec2, 4>;  // counter-clockwise

Quad worldCorners(const BoxCollider2D& c);
// Inside or on the edge.
bool quadContains(const Quad& q, Vec2 p);
// Distance along the unit direction at which the ray enters the quad; 0 when
// it starts inside; nothing when it misses within `length`.
std::optional<float> rayEntry(const Quad& q, Vec2 origin, Vec2 unitDir, float length);

}  // namespace plat
