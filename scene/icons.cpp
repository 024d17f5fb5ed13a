/*
 * Builds the button icons as short lists of flat parts: polygons, dots, arcs and lines. The
 * helpers at the top fill one part each, the icon functions combine them around the origin, and
 * the lookup function at the end files the finished lists by name. Nothing here draws, and no
 * outline point lies more than 0.4 from the origin on either axis.
 */
#include "scene/icons.h"

#include <cmath>

namespace conteudo {
namespace {

using Kind = plat::IconPart::Kind;
using Contorno = std::vector<plat::Vec2>;
using Icone = std::vector<plat::IconPart>;

plat::IconPart poly(Contorno s, float round = 0.04f) { return {Kind::Polygon, std::move(s), round}; }
// With x0 < x1 and y0 < y1 the corners run counter-clockwise from the lower left.
plat::IconPart rect(float x0, float y0, float x1, float y1, float round = 0.04f) {
    return poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, round);
}
plat::IconPart dot(float x, float y, float r) { return {Kind::Dot, {{x, y}}, r}; }
plat::IconPart arc(float x, float y, float r, float width, float a0, float a1) {
    return {Kind::Arc, {{x, y}}, r, width, a0, a1};
}
// The third field changes meaning with the kind: corner rounding for a polygon, radius for a dot
// or arc, stroke width for a line. An arc carries its width in the fourth.
plat::IconPart line(Contorno pts, float width) { return {Kind::Line, std::move(pts), width}; }

Icone pause() { return {rect(-0.24f, -0.3f, -0.07f, 0.3f, 0.05f), rect(0.07f, -0.3f, 0.24f, 0.3f, 0.05f)}; }

Icone play() { return {poly({{-0.2f, 0.32f}, {0.32f, 0}, {-0.2f, -0.32f}}, 0.07f)}; }

Icone reset() {
    // (x, y) is the point of the ring at 60 degrees, about (0.135, 0.234). The arrowhead is placed
    // relative to it, so this angle and radius must match the arc's start and radius below.
    float a = 60 * 3.14159265f / 180, x = 0.27f * std::cos(a), y = 0.27f * std::sin(a);
    return {arc(0, 0, 0.27f, 0.1f, 60, 340),
            poly({{x - 0.15f, y + 0.07f}, {x + 0.07f, y + 0.13f}, {x + 0.02f, y - 0.12f}}, 0.02f)};
}

Icone sound() {
    // The box ends at -0.17 and the cone begins at -0.19, an overlap that leaves no seam between
    // them.
    return {rect(-0.34f, -0.11f, -0.17f, 0.11f, 0.03f),
            poly({{-0.19f, 0.11f}, {0.02f, 0.3f}, {0.02f, -0.3f}, {-0.19f, -0.11f}}, 0.03f),
            arc(0.04f, 0, 0.15f, 0.065f, -50, 50), arc(0.04f, 0, 0.28f, 0.065f, -50, 50)};
}

Icone vibrate() {
    Icone i{rect(-0.13f, -0.3f, 0.13f, 0.3f, 0.06f)};
    for (float side : {-1.f, 1.f}) {
        // The sign mirrors the zigzag: its bends reach from 0.22 out to 0.28 on the right, and
        // from -0.22 to -0.28 on the left.
        float x = side * 0.22f;
        i.push_back(line({{x, 0.18f}, {x + side * 0.06f, 0.09f}, {x, 0}, {x + side * 0.06f, -0.09f}, {x, -0.18f}}, 0.05f));
    }
    return i;
}

Icone share() {
    return {line({{0.2f, 0.24f}, {-0.2f, 0}, {0.2f, -0.24f}}, 0.06f), dot(0.2f, 0.24f, 0.1f), dot(-0.2f, 0, 0.1f),
            dot(0.2f, -0.24f, 0.1f)};
}

Icone trash() {
    return {poly({{-0.21f, 0.14f}, {0.21f, 0.14f}, {0.16f, -0.33f}, {-0.16f, -0.33f}}, 0.04f),
            rect(-0.28f, 0.19f, 0.28f, 0.26f, 0.02f), rect(-0.08f, 0.24f, 0.08f, 0.32f, 0.02f)};
}

Icone star() {
    Contorno s;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? 0.42f : 0.18f;
        // Ten points, 36 degrees apart, alternate between tip and notch. Point 0 is the top tip at
        // 90 degrees; lowered by 0.03 it lands at y 0.39, while the two bottom tips land near
        // -0.37, so the star sits nearly centred in height.
        float a = (90.f + 36.f * float(i)) * 3.14159265f / 180.f;
        s.push_back({r * std::cos(a), r * std::sin(a) - 0.03f});
    }
    return {poly(s, 0.03f)};
}

Icone more() { return {dot(-0.26f, 0, 0.08f), dot(0, 0, 0.08f), dot(0.26f, 0, 0.08f)}; }

Icone continuar() {
    return {arc(0, 0, 0.36f, 0.07f, 0, 360), poly({{-0.1f, 0.18f}, {0.19f, 0}, {-0.1f, -0.18f}}, 0.04f)};
}

Icone fechar() {
    return {line({{-0.24f, 0.24f}, {0.24f, -0.24f}}, 0.11f), line({{-0.24f, -0.24f}, {0.24f, 0.24f}}, 0.11f)};
}

Icone gift() {
    return {rect(-0.28f, -0.32f, -0.04f, 0.06f, 0.03f), rect(0.04f, -0.32f, 0.28f, 0.06f, 0.03f),
            rect(-0.33f, 0.1f, -0.04f, 0.21f, 0.02f),   rect(0.04f, 0.1f, 0.33f, 0.21f, 0.02f),
            arc(-0.11f, 0.3f, 0.07f, 0.05f, -60, 250),  arc(0.11f, 0.3f, 0.07f, 0.05f, -70, 240)};
}

}  // namespace

const std::map<std::string, Icone>& icones() {
    // Built once, on the first call, so the returned reference stays valid afterwards. Buttons ask
    // for icons by these keys, so renaming one means changing its users too.
    static const std::map<std::string, Icone> tabela = {
        {"pause", pause()}, {"play", play()},   {"reset", reset()},          {"sound", sound()},
        {"vibrate", vibrate()}, {"share", share()}, {"delete", trash()},     {"star", star()},
        {"more", more()},   {"continue", continuar()}, {"close", fechar()}, {"gift", gift()},
    };
    return tabela;
}

}  // namespace conteudo
