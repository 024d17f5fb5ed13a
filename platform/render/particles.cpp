#include "platform/render/particles.h"

#include <cmath>

#include "platform/random.h"

namespace plat::render {
namespace {

constexpr float kDrag = 2.0f;     // sparks slow down quickly, like a pop
constexpr float kGravity = 1.6f;  // and sink a little as they fade

float unitDraw(Random& r) { return float(r.range(0, 10001)) / 10000.f; }

uint8_t mul(uint8_t a, uint8_t b) { return uint8_t((int(a) * int(b) + 127) / 255); }

void paintRing(Canvas& canvas, const View& view, const GameObject& o, const ParticleEffect& fx, float t) {
    Color32 c = particleColor(fx, lerpColor(fx.startColorMin, fx.startColorMax, 0.5f), t);
    float radius = fx.speed * fx.age;
    float width = std::max(0.02f, fx.size * (1.f - 0.7f * t));
    SDL_FPoint centre = view.toScreen(o.position());
    float p = view.pixelsPerUnit;
    Affine a{centre, {p, 0}, {0, -p}};
    canvas.fillArc(a, {0, 0}, radius + width * 0.5f, radius - width * 0.5f, c);
}

}  // namespace

Color32 particleColor(const ParticleEffect& fx, Color32 start, float t) {
    if (!fx.useColorOverLifetime) {
        start.a = uint8_t(float(start.a) * (1.f - clamp01(t)));
        return start;
    }
    Color32 g = fx.colorOverLifetime.evaluate(clamp01(t));
    return {mul(start.r, g.r), mul(start.g, g.g), mul(start.b, g.b), mul(start.a, g.a)};
}

void paintParticles(SDL_Renderer* r, const View& view, const GameObject& o, const ParticleEffect& fx) {
    if (fx.lifetime <= 0 || fx.age < 0 || fx.age >= fx.lifetime) return;
    Canvas canvas(r, SDL_BLENDMODE_ADD);
    float t = fx.age / fx.lifetime;
    if (fx.ring) {
        paintRing(canvas, view, o, fx, t);
        return;
    }
    Random rng((uint64_t(o.ref().index()) << 32) ^ o.ref().generation() ^ 0x9e3779b97f4a7c15ull);
    Vec3 origin = o.position();
    float travel = (1.f - std::exp(-kDrag * fx.age)) / kDrag;  // integral of a dragged speed
    float p = view.pixelsPerUnit;
    for (int i = 0; i < fx.count; ++i) {
        float ang = unitDraw(rng) * 6.2831853f;
        float speed = fx.speed * (0.35f + 0.65f * unitDraw(rng));
        Color32 start = lerpColor(fx.startColorMin, fx.startColorMax, unitDraw(rng));
        float size = fx.size * (0.6f + 0.8f * unitDraw(rng)) * (1.f - 0.4f * t);
        float spin = unitDraw(rng) * 90.f;
        Vec3 at{origin.x + std::cos(ang) * speed * travel,
                origin.y + std::sin(ang) * speed * travel - 0.5f * kGravity * fx.age * fx.age, origin.z};
        float rad = spin * 3.14159265f / 180.f, c = std::cos(rad) * p * size, s = std::sin(rad) * p * size;
        Affine a{view.toScreen(at), {c, -s}, {-s, -c}};
        // Little rhombi, echoing the pieces.
        canvas.fillPolygon(roundedPolygon(a, {{0, 0.5f}, {0.5f, 0}, {0, -0.5f}, {-0.5f, 0}}, 0.05f),
                           particleColor(fx, start, t));
    }
}

}  // namespace plat::render
