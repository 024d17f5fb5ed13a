/*
 * Hashes the values a draw item is painted from into one 64-bit number. itemState first adds what
 * all kinds share, the sorting keys, the object's identity and its frame on the screen, and then
 * the fields of the component its kind names. The hash depends on the order of the bytes. A new
 * property that affects the drawing has to be added here as well, or a change to it leaves the
 * number as it was.
 */
#include "platform/render/item_state.h"

#include <string>
#include <type_traits>

#include "platform/render/sprites.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui_slider.h"

namespace plat::render {
namespace {

// FNV-1a over the bytes of what it is given.
class Fingerprint {
public:
    template <class T>
    void add(const T& v) {
        // The value is hashed as it lies in memory, so padding bytes would count and a pointer
        // would count as an address.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) {
        // The length goes first to mark where each string ends; without it "ab" then "c" would
        // hash like "a" then "bc".
        add(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    uint64_t h_ = 14695981039346656037ull;
};

void addColor(Fingerprint& f, Color32 c) { f.add(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a); }

void addSprite(Fingerprint& f, const SpriteRenderer& s) {
    addColor(f, s.color);
    f.add(s.size);
    f.add(s.sprite);
    if (const SpriteDesc* d = s.gameObject().scene().sprites().find(s.sprite)) {  // ids are handed out again after a reload
        f.add(d->shape);
        f.add(d->text);
        f.add(d->icon);
        f.add(d->bold);
    }
}

void addLabel(Fingerprint& f, const TextLabel& t) {
    f.add(t.text);
    addColor(f, t.color);
    f.add(t.fontSize);
    f.add(t.maxWidth);
    f.add(t.bold);
    f.add(t.align);
}

void addParticles(Fingerprint& f, const ParticleEffect& p) {
    addColor(f, p.startColorMin);
    addColor(f, p.startColorMax);
    f.add(p.useColorOverLifetime);
    for (const GradientKey& k : p.colorOverLifetime.colorKeys) f.add(k.time), addColor(f, k.color);
    for (const AlphaKey& k : p.colorOverLifetime.alphaKeys) f.add(k.time), f.add(k.alpha);
    f.add(p.count), f.add(p.lifetime), f.add(p.speed), f.add(p.size), f.add(p.ring), f.add(p.age);
}

void addSlider(Fingerprint& f, const UISlider& s) {
    f.add(s.minValue), f.add(s.maxValue), f.add(s.value()), f.add(s.size);
}

}  // namespace

uint64_t itemState(const DrawItem& it, const View& view) {
    Fingerprint f;
    f.add(it.kind);
    f.add(it.order);
    f.add(it.depth);
    f.add(it.object->ref().index());
    f.add(it.object->ref().generation());
    const Affine a = view.frame(*it.object);
    f.add(a.origin), f.add(a.ax), f.add(a.ay);
    // The slider painter sizes its knob from this scale directly, not from the frame, so it has to
    // count on its own.
    f.add(it.object->lossyScale());
    // The casts are unchecked: kind must name the real type of component.
    switch (it.kind) {
        case DrawItem::Kind::Sprite:
            addSprite(f, *static_cast<const SpriteRenderer*>(it.component));
            break;
        case DrawItem::Kind::Label:
            addLabel(f, *static_cast<const TextLabel*>(it.component));
            break;
        case DrawItem::Kind::Particles:
            addParticles(f, *static_cast<const ParticleEffect*>(it.component));
            break;
        case DrawItem::Kind::Slider:
            addSlider(f, *static_cast<const UISlider*>(it.component));
            break;
    }
    return f.value();
}

}  // namespace plat::render
