#pragma once
// The sprite table: the scene registers what each sprite id looks like and
// the renderer draws it. Shapes are drawn procedurally, so no image files.
#include <string>

#include "platform/math.h"
#include "platform/scene/render_components.h"

namespace plat {

struct SpriteDesc {
    enum class Shape { Rect, RoundedRect, Rhombus, Circle, Ring, Text, Icon };
    Shape shape = Shape::Rect;
    std::string text;  // Shape::Text: the glyphs to draw (e.g. a piece's number)
    std::string icon;  // Shape::Icon: "pause", "play", "reset", "sound", "vibrate",
                       // "share", "delete", "star", "more", "continue", "close", "gift"
    bool bold = true;
};

SpriteId registerSprite(SpriteDesc desc);
const SpriteDesc* spriteDesc(SpriteId id);  // nullptr for unknown ids
void clearSprites();

}  // namespace plat
