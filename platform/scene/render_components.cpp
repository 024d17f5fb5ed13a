/*
 * Samples colour gradients and maps points between screen pixels and the world for an orthographic
 * camera. Gradient::evaluate joins colour and alpha from two separate key lists. Both camera
 * mappings use the same view rectangle, shaped by the screen and centred on the eye; the camera's
 * rotation plays no part.
 */
#include "platform/scene/render_components.h"

#include <cmath>

#include "platform/log.h"
#include "platform/scene/game_object.h"

namespace plat {
namespace {

// Index of the last key at or before t, keys sorted by time; 0 before the first.
template <class Key>
size_t keyBefore(const std::vector<Key>& keys, float t) {
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    return i;
}

template <class Key>
float spanFraction(const Key& a, const Key& b, float t) {
    float span = b.time - a.time;
    // Two keys at the same time leave no span to divide by; 1 picks the later key.
    return span > 0 ? clamp01((t - a.time) / span) : 1.f;
}

Color32 colorAt(const std::vector<GradientKey>& keys, float t) {
    if (keys.empty()) return {255, 255, 255, 255};
    size_t i = keyBefore(keys, t);
    // Outside the keys the end colour holds; nothing is extrapolated.
    if (t <= keys[i].time || i + 1 == keys.size()) return keys[i].color;
    return lerpColor(keys[i].color, keys[i + 1].color, spanFraction(keys[i], keys[i + 1], t));
}

float alphaAt(const std::vector<AlphaKey>& keys, float t) {
    if (keys.empty()) return 1.f;
    size_t i = keyBefore(keys, t);
    if (t <= keys[i].time || i + 1 == keys.size()) return keys[i].alpha;
    return keys[i].alpha + (keys[i + 1].alpha - keys[i].alpha) * spanFraction(keys[i], keys[i + 1], t);
}

struct View {
    float width, height;
};

View viewOf(const Camera& cam, int w, int h) {
    float height = 2.f * cam.orthographicSize;
    // Size 3 on an 800x600 screen gives a view 8 wide and 6 high.
    return {height * float(w) / float(h), height};
}

bool badScreen(int w, int h) {
    if (w > 0 && h > 0) return false;
    logLine("camera: screen of " + std::to_string(w) + "x" + std::to_string(h) + " pixels cannot be mapped");
    return true;
}

}  // namespace

Color32 Gradient::evaluate(float t) const {
    t = clamp01(t);
    Color32 c = colorAt(colorKeys, t);
    // Replaces the colour key's own alpha. Clamping first keeps the result within a byte: 0.5
    // gives 127.5, rounded to 128.
    c.a = uint8_t(std::lround(clamp01(alphaAt(alphaKeys, t)) * 255.f));
    return c;
}

Vec3 Camera::screenToWorld(Vec3 screen, int screenW, int screenH) const {
    Vec3 eye = gameObject().position();
    if (badScreen(screenW, screenH)) return eye;
    View v = viewOf(*this, screenW, screenH);
    // In that 8 by 6 view, pixel x 600 of 800 is 0.75 - 0.5 = 0.25 of the width, 2 units right of
    // the eye.
    return {eye.x + (screen.x / float(screenW) - 0.5f) * v.width,
            eye.y + (screen.y / float(screenH) - 0.5f) * v.height, eye.z + screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world, int screenW, int screenH) const {
    return worldToScreen(world, screenW, screenH, gameObject().position());
}

Vec3 Camera::worldToScreen(Vec3 world, int screenW, int screenH, Vec3 eye) const {
    // A size of 0 makes the view 0 wide and high, which the mapping would divide by.
    if (badScreen(screenW, screenH) || orthographicSize == 0) return {};
    View v = viewOf(*this, screenW, screenH);
    return {((world.x - eye.x) / v.width + 0.5f) * float(screenW),
            ((world.y - eye.y) / v.height + 0.5f) * float(screenH), world.z - eye.z};
}

}  // namespace plat
