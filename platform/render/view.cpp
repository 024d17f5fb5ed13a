#include "platform/render/view.h"

#include <cmath>

namespace plat::render {

SDL_Rect letterbox(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    if (w * 16 > h * 9) {  // wider than 9:16: bars left and right
        int vw = h * 9 / 16;
        return {(w - vw) / 2, 0, vw, h};
    }
    int vh = w * 16 / 9;
    return {0, (h - vh) / 2, w, vh};
}

View::View(const Camera& cam, SDL_Rect vp) : View(cam, vp, cam.gameObject().position()) {}

View::View(const Camera& cam, SDL_Rect vp, Vec3 from) : camera(&cam), viewport(vp), eye(from) {
    pixelsPerUnit = cam.orthographicSize > 0 ? float(vp.h) / (2.f * cam.orthographicSize) : 1.f;
}

SDL_FPoint View::toScreen(Vec3 world) const {
    // The camera counts screen y from the bottom, SDL from the top.
    Vec3 s = camera->worldToScreen(world, viewport.w, viewport.h, eye);
    return {float(viewport.x) + s.x, float(viewport.y + viewport.h) - s.y};
}

Affine View::frame(const GameObject& o) const {
    float rad = o.rotation() * 3.14159265f / 180.f;
    float c = std::cos(rad), s = std::sin(rad);
    Vec3 scale = o.lossyScale();
    float p = pixelsPerUnit;
    // Screen y grows downwards, so world y flips.
    return {toScreen(o.position()), {p * scale.x * c, -p * scale.x * s}, {-p * scale.y * s, -p * scale.y * c}};
}

Framing framing(const Camera& cam, float pixelsPerUnit) {
    const GameObject& o = cam.gameObject();
    if (!o.parent()) return {o.position()};
    const Vec3 eye = o.parent()->position(), off = o.position() - eye;
    // The picture moves against the camera; screen y grows downwards.
    return {eye, {-int(std::lround(off.x * pixelsPerUnit)), int(std::lround(off.y * pixelsPerUnit))}};
}

}  // namespace plat::render
