/*
 * Draws an icon by turning each part into outlines through the box frame and filling them in one
 * shared colour, in list order, so later parts cover earlier ones.
 */
#include "platform/render/icons.h"

namespace plat::render {
namespace {

void drawPart(Canvas& canvas, const IconPart& p, const Affine& box, Color32 c) {
    using Kind = IconPart::Kind;
    if (p.points.empty()) return;
    switch (p.kind) {
        case Kind::Polygon:
            canvas.fillPolygon(roundedPolygon(box, p.points, p.size), c);
            break;
        case Kind::Dot:
            canvas.fillPolygon(ellipse(box, p.points[0], p.size), c);
            break;
        case Kind::Arc:
            // The size is the radius of the arc's middle line: size 0.4 with width 0.1 gives radii
            // 0.45 and 0.35.
            canvas.fillArc(box, p.points[0], p.size + p.width / 2, p.size - p.width / 2, c, p.fromDeg, p.toDeg);
            break;
        case Kind::Line: {
            Outline left, right;
            strokeOutlines(box, p.points, p.size, left, right);
            canvas.fillBand(left, right, c, false);
            break;
        }
    }
}

}  // namespace

void drawIcon(Canvas& canvas, const std::vector<IconPart>& parts, const Affine& box, Color32 c) {
    for (const IconPart& p : parts) drawPart(canvas, p, box, c);
}

}  // namespace plat::render
