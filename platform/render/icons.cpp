#include "platform/render/icons.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "platform/log.h"

namespace plat::render {
namespace {

using Shape = std::vector<Vec2>;

struct Pen {
    Canvas& canvas;
    const Affine& box;
    Color32 c;

    void poly(const Shape& s, float round = 0.04f) { canvas.fillPolygon(roundedPolygon(box, s, round), c); }
    void rect(float x0, float y0, float x1, float y1, float round = 0.04f) {
        poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, round);
    }
    void dot(float x, float y, float r) { canvas.fillPolygon(ellipse(box, {x, y}, r), c); }
    void arc(float x, float y, float r, float width, float a0, float a1) {
        canvas.fillArc(box, {x, y}, r + width / 2, r - width / 2, c, a0, a1);
    }
    void line(const Shape& pts, float width) {
        Outline l, r;
        strokeOutlines(box, pts, width, l, r);
        canvas.fillBand(l, r, c, false);
    }
};

void pause(Pen& p) {
    p.rect(-0.24f, -0.3f, -0.07f, 0.3f, 0.05f);
    p.rect(0.07f, -0.3f, 0.24f, 0.3f, 0.05f);
}

void play(Pen& p) { p.poly({{-0.2f, 0.32f}, {0.32f, 0}, {-0.2f, -0.32f}}, 0.07f); }

void reset(Pen& p) {
    p.arc(0, 0, 0.27f, 0.1f, 60, 340);
    float a = 60 * 3.14159265f / 180, x = 0.27f * std::cos(a), y = 0.27f * std::sin(a);
    p.poly({{x - 0.15f, y + 0.07f}, {x + 0.07f, y + 0.13f}, {x + 0.02f, y - 0.12f}}, 0.02f);
}

void sound(Pen& p) {
    p.rect(-0.34f, -0.11f, -0.17f, 0.11f, 0.03f);
    p.poly({{-0.19f, 0.11f}, {0.02f, 0.3f}, {0.02f, -0.3f}, {-0.19f, -0.11f}}, 0.03f);
    p.arc(0.04f, 0, 0.15f, 0.065f, -50, 50);
    p.arc(0.04f, 0, 0.28f, 0.065f, -50, 50);
}

void vibrate(Pen& p) {
    p.rect(-0.13f, -0.3f, 0.13f, 0.3f, 0.06f);
    for (float side : {-1.f, 1.f}) {
        float x = side * 0.22f;
        p.line({{x, 0.18f}, {x + side * 0.06f, 0.09f}, {x, 0}, {x + side * 0.06f, -0.09f}, {x, -0.18f}}, 0.05f);
    }
}

void share(Pen& p) {
    p.line({{0.2f, 0.24f}, {-0.2f, 0}, {0.2f, -0.24f}}, 0.06f);
    p.dot(0.2f, 0.24f, 0.1f);
    p.dot(-0.2f, 0, 0.1f);
    p.dot(0.2f, -0.24f, 0.1f);
}

void trash(Pen& p) {
    p.poly({{-0.21f, 0.14f}, {0.21f, 0.14f}, {0.16f, -0.33f}, {-0.16f, -0.33f}}, 0.04f);
    p.rect(-0.28f, 0.19f, 0.28f, 0.26f, 0.02f);
    p.rect(-0.08f, 0.24f, 0.08f, 0.32f, 0.02f);
}

void star(Pen& p) {
    Shape s;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? 0.42f : 0.18f;
        float a = (90.f + 36.f * float(i)) * 3.14159265f / 180.f;
        s.push_back({r * std::cos(a), r * std::sin(a) - 0.03f});
    }
    p.poly(s, 0.03f);
}

void more(Pen& p) {
    for (float x : {-0.26f, 0.f, 0.26f}) p.dot(x, 0, 0.08f);
}

void continueIcon(Pen& p) {
    p.arc(0, 0, 0.36f, 0.07f, 0, 360);
    p.poly({{-0.1f, 0.18f}, {0.19f, 0}, {-0.1f, -0.18f}}, 0.04f);
}

void closeIcon(Pen& p) {
    p.line({{-0.24f, 0.24f}, {0.24f, -0.24f}}, 0.11f);
    p.line({{-0.24f, -0.24f}, {0.24f, 0.24f}}, 0.11f);
}

void gift(Pen& p) {
    p.rect(-0.28f, -0.32f, -0.04f, 0.06f, 0.03f);
    p.rect(0.04f, -0.32f, 0.28f, 0.06f, 0.03f);
    p.rect(-0.33f, 0.1f, -0.04f, 0.21f, 0.02f);
    p.rect(0.04f, 0.1f, 0.33f, 0.21f, 0.02f);
    p.arc(-0.11f, 0.3f, 0.07f, 0.05f, -60, 250);
    p.arc(0.11f, 0.3f, 0.07f, 0.05f, -70, 240);
}

const std::map<std::string, std::function<void(Pen&)>>& icons() {
    static const std::map<std::string, std::function<void(Pen&)>> table = {
        {"pause", pause},  {"play", play},   {"reset", reset},          {"sound", sound},
        {"vibrate", vibrate}, {"share", share}, {"delete", trash},     {"star", star},
        {"more", more},    {"continue", continueIcon}, {"close", closeIcon}, {"gift", gift},
    };
    return table;
}

}  // namespace

void drawIcon(Canvas& canvas, const std::string& name, const Affine& box, Color32 c) {
    Pen pen{canvas, box, c};
    auto it = icons().find(name);
    if (it != icons().end()) {
        it->second(pen);
        return;
    }
    static std::set<std::string> reported;
    if (reported.insert(name).second) logLine("unknown icon '" + name + "', drawn as a dot");
    pen.dot(0, 0, 0.2f);
}

}  // namespace plat::render
