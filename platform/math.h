#pragma once
// Small value types shared by the engine and the game.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace plat {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrLength() const { return x * x + y * y + z * z; }
    Vec2 xy() const { return {x, y}; }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

inline float radians(float deg) { return deg * std::numbers::pi_v<float> / 180.f; }

// `v` turned by `deg` degrees about z, counter-clockwise.
inline Vec3 rotateZ(Vec3 v, float deg) {
    const float a = radians(deg), c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

// Linear mix per channel, t clamped to [0, 1], each channel rounded to nearest.
Color32 lerpColor(Color32 a, Color32 b, float t);

inline float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Nearest integer, exact halves to the even neighbour.
int roundHalfEven(double v);

}  // namespace plat
