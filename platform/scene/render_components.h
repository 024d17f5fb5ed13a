#pragma once
// What the renderer draws: sprites, text labels, particle effects; and the camera.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace plat {

// Sprites are ids into the renderer's sprite table (scene-registered).
using SpriteId = int;
constexpr SpriteId kNoSprite = -1;

class SpriteRenderer final : public ComponentOf<SpriteRenderer> {
public:
    Color32 color{255, 255, 255, 255};
    SpriteId sprite = kNoSprite;
    bool enabled = true;
    Vec2 size{1, 1};      // world units before the object's scale
    int sortingOrder = 0; // larger draws later (on top); ties by depth then scene order
};

class TextLabel final : public ComponentOf<TextLabel> {
public:
    std::string text;
    Color32 color{255, 255, 255, 255};
    float fontSize = 0.3f;  // world units of the cap height
    float maxWidth = 0;     // world units; a wider text is drawn smaller to fit (0: no limit)
    bool enabled = true;
    int sortingOrder = 10;
    bool bold = false;
    enum class Align { Left, Center, Right } align = Align::Center;
};

struct GradientKey {
    float time = 0;
    Color32 color;  // alpha taken from the alpha keys
};
struct AlphaKey {
    float time = 0;
    float alpha = 1;
};
struct Gradient {
    std::vector<GradientKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
    Color32 evaluate(float t) const;
};

// Burst of particles on creation. Start colour is a random pick between two
// colours; colour over lifetime multiplies by the gradient.
class ParticleEffect final : public ComponentOf<ParticleEffect> {
public:
    Color32 startColorMin{255, 255, 255, 255};
    Color32 startColorMax{255, 255, 255, 255};
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;
    int count = 24;
    float lifetime = 0.8f;
    float speed = 2.0f;
    float size = 0.12f;
    bool ring = false;  // shock wave: one expanding ring instead of sparks
    float age = 0;      // advanced by the engine each frame (game time)
    int sortingOrder = 20;
};

class Camera final : public ComponentOf<Camera> {
public:
    float orthographicSize = 5.0f;  // half the view height in world units
    Color32 background{20, 22, 34, 255};
    // Screen pixels (origin bottom-left, like touches) to world, for a screen
    // of w x h pixels; screen z is the distance in front of the camera.
    Vec3 screenToWorld(Vec3 screen, int screenW, int screenH) const;
    Vec3 worldToScreen(Vec3 world, int screenW, int screenH) const;
    // The same, as seen from `eye` instead of the camera's own place.
    Vec3 worldToScreen(Vec3 world, int screenW, int screenH, Vec3 eye) const;
};

}  // namespace plat
