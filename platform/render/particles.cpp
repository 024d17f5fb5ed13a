#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/random.h"

namespace plat::render {
namespace {

constexpr float kDrag = 2.0f;     // sparks slow down quickly, like a pop
constexpr float kGravity = 1.6f;  // and sink a little as they fade
// A spark is a cached shape, turned in steps of a few degrees and sized in
// whole pixels: the sparks of every burst share a few textures as they
// shrink, where each one's outline drawn anew costs far more.
constexpr float kSpinStep = 5.f;

float unitDraw(Random& r) { return float(r.range(0, 10001)) / 10000.f; }

uint8_t mul(uint8_t a, uint8_t b) { return uint8_t((int(a) * int(b) + 127) / 255); }

void paintRing(SDL_Renderer* r, ShapeCache& shapes, const View& view, const GameObject& o, const ParticleEffect& fx,
               float t) {
    Color32 c = particleColor(fx, lerpColor(fx.startColorMin, fx.startColorMax, 0.5f), t);
    float radius = fx.speed * fx.age;
    float width = std::max(0.02f, fx.size * (1.f - 0.7f * t));
    SDL_FPoint centre = view.toScreen(o.position());
    float p = view.pixelsPerUnit;
    if (shapes.addRing(centre, (radius + width * 0.5f) * p, (radius - width * 0.5f) * p, c)) return;
    Canvas canvas(r, SDL_BLENDMODE_ADD);
    canvas.fillArc(Affine{centre, {p, 0}, {0, -p}}, {0, 0}, radius + width * 0.5f, radius - width * 0.5f, c);
}

// Little rhombi, echoing the pieces.
void paintSpark(Canvas& c, const Affine& a, Color32 col) {
    c.fillPolygon(roundedPolygon(a, {{0, 0.5f}, {0.5f, 0}, {0, -0.5f}, {-0.5f, 0}}, 0.05f), col);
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

void paintParticles(SDL_Renderer* r, ShapeCache& shapes, const View& view, const GameObject& o,
                    const ParticleEffect& fx) {
    if (fx.lifetime <= 0 || fx.age < 0 || fx.age >= fx.lifetime) return;
    float t = fx.age / fx.lifetime;
    if (fx.ring) return paintRing(r, shapes, view, o, fx, t);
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
        const float rad = radians(std::round(spin / kSpinStep) * kSpinStep);
        const float side = std::max(1.f, std::round(p * size));
        const float c = std::cos(rad) * side, s = std::sin(rad) * side;
        // The rhombus's corners lie on its axes, half a side out each way.
        const float half = 0.5f * std::max(std::fabs(c), std::fabs(s));
        shapes.addLight("spark", {view.toScreen(at), {c, -s}, {-s, -c}}, half, half, particleColor(fx, start, t),
                        paintSpark);
    }
}

}  // namespace plat::render
