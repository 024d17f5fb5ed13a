#pragma once
// The sprite table: the scene registers what each sprite id looks like and
// the renderer draws it. Shapes are drawn procedurally, so no image files.
// Each scene holds its own (Scene::sprites()).
#include <deque>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/render_components.h"

namespace plat {

// One flat part of an icon, in the sprite's unit square [-0.5, 0.5]^2 (y up).
struct IconPart {
    enum class Kind { Polygon, Dot, Arc, Line };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // Polygon: corners; Line: its path; Dot, Arc: the centre
    float size = 0;            // Polygon: corner radius; Dot, Arc: radius; Line: width
    float width = 0;           // Arc: the band's width
    float fromDeg = 0, toDeg = 360;  // Arc: anticlockwise from the x axis
};

struct SpriteDesc {
    enum class Shape { Rect, RoundedRect, Rhombus, Circle, Ring, Text, Icon };
    Shape shape = Shape::Rect;
    std::string text;  // Shape::Text: the glyphs to draw (e.g. a piece's number)
    // Shape::Icon: its name, which keys the drawn shapes' cache (one drawing
    // a name), and its parts, drawn in order in the sprite's colour.
    std::string icon;
    std::vector<IconPart> iconParts;
    bool bold = true;
};

class SpriteTable {
public:
    SpriteId add(SpriteDesc desc);
    const SpriteDesc* find(SpriteId id) const;  // nullptr for unknown ids
    void clear();

private:
    // A deque keeps descriptors in place while more are registered, so a
    // pointer handed out by find stays valid until clear.
    std::deque<SpriteDesc> sprites_;
};

}  // namespace plat
