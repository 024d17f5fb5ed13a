/*
 * Turns outlines in screen pixels into coloured triangles for SDL, with soft edges made of
 * vertices whose alpha falls to zero. The shape builders (roundedPolygon, ellipse, strokeOutlines)
 * map local points through an Affine, and the Canvas fills turn the resulting outlines into
 * vertices and indices. A fill collects these in verts_ and idx_, and flush hands them over and
 * empties both, so the next fill starts from nothing. While a BoundsProbe is listening, the
 * geometry goes to it and nothing is drawn.
 */
#include "platform/render/canvas.h"

#include "platform/render/bounds_probe.h"
#include "platform/render/render_target.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat::render {
namespace {

constexpr float kFeather = 0.6f;  // pixels of fade outside an edge
constexpr float kInset = 0.5f;    // pixels the solid part stops inside an edge
constexpr float kDegToRad = 3.14159265f / 180.f;

SDL_FPoint add(SDL_FPoint a, SDL_FPoint b, float s) { return {a.x + b.x * s, a.y + b.y * s}; }
SDL_FPoint sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
float len(SDL_FPoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A vector too short to have a direction gives zero instead of a division by almost nothing, so
// repeated points in an outline produce a zero normal, not a huge one.
SDL_FPoint unit(SDL_FPoint a) {
    float l = len(a);
    return l > 1e-6f ? SDL_FPoint{a.x / l, a.y / l} : SDL_FPoint{0, 0};
}
Vec2 unit2(Vec2 a) {
    float l = std::sqrt(a.x * a.x + a.y * a.y);
    return l > 1e-6f ? Vec2{a.x / l, a.y / l} : Vec2{0, 0};
}

SDL_Color sdl(Color32 c) { return {c.r, c.g, c.b, c.a}; }
SDL_Color transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

// Shoelace sum. With y down it is positive when the points run clockwise on the screen: (0,0),
// (1,0), (1,1), (0,1) gives +1.
float signedArea(const Outline& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const SDL_FPoint& u = p[i];
        const SDL_FPoint& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Outward vertex normals of a closed outline, mitred and capped at twice the length.
std::vector<SDL_FPoint> vertexNormals(const Outline& p) {
    // The winding decides which perpendicular of an edge points outward, so callers may pass
    // either. For the clockwise square the top edge runs along (1, 0) and gets (0, -1), which is
    // up.
    float side = signedArea(p) >= 0 ? 1.f : -1.f;
    size_t n = p.size();
    std::vector<SDL_FPoint> edge(n), out(n);
    for (size_t i = 0; i < n; ++i) {
        SDL_FPoint d = unit(sub(p[(i + 1) % n], p[i]));
        edge[i] = {d.y * side, -d.x * side};
    }
    for (size_t i = 0; i < n; ++i) {
        SDL_FPoint a = edge[(i + n - 1) % n], b = edge[i];
        SDL_FPoint m = unit({a.x + b.x, a.y + b.y});
        // Dividing by the cosine of half the turn lengthens the normal so that offset edges stay
        // parallel to the originals. At a square corner the cosine is 0.707 and the length 1.41;
        // the floor of 0.5 is what caps spikes at 2.
        float cosHalf = std::max(0.5f, m.x * b.x + m.y * b.y);
        out[i] = {m.x / cosHalf, m.y / cosHalf};
    }
    return out;
}

// An unturned rectangle: drawn with the renderer's own fast fill.
std::optional<SDL_FRect> axisAlignedBox(const Outline& p) {
    if (p.size() != 4) return std::nullopt;
    for (size_t i = 0; i < 4; ++i) {
        const SDL_FPoint& a = p[i];
        const SDL_FPoint& b = p[(i + 1) % 4];
        // Each side has to be horizontal or vertical to within 0.01 pixel; one slanted side sends
        // the outline down the triangle path.
        if (std::fabs(a.x - b.x) > 0.01f && std::fabs(a.y - b.y) > 0.01f) return std::nullopt;
    }
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

// Turns must all go the same way, whichever way that is, so either winding passes. Turns with a
// tiny cross product count as straight, which keeps repeated points and points along a side from
// deciding the answer.
bool convex(const Outline& p) {
    int sign = 0;
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        SDL_FPoint a = sub(p[(i + 1) % n], p[i]), b = sub(p[(i + 2) % n], p[(i + 1) % n]);
        float cross = a.x * b.y - a.y * b.x;
        if (std::fabs(cross) < 1e-4f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// The software rasteriser walks each triangle's bounding box, so long thin
// slivers cost far more than their area. A few fat triangles cover the
// middle; short fans fill the caps between them along the outline.
void triangulateConvex(int base, int n, std::vector<int>& idx) {
    // With n = 20 the picks are 0, 2, 5, 7, 10, 12, 15, 17: six triangles fan over them, and the
    // gaps add twelve more, 18 in all. With n up to 8 every vertex is picked and the caps add
    // nothing.
    const int k = std::min(n, 8);
    std::vector<int> pick;
    for (int j = 0; j < k; ++j) pick.push_back(j * n / k);
    for (int j = 1; j + 1 < k; ++j) idx.insert(idx.end(), {base + pick[0], base + pick[size_t(j)], base + pick[size_t(j + 1)]});
    for (int j = 0; j < k; ++j) {
        // The last cap runs on to n, which the modulo below turns back into the first vertex and
        // so closes the outline.
        int from = pick[size_t(j)], to = j + 1 < k ? pick[size_t(j + 1)] : n;
        for (int v = from + 1; v + 1 <= to; ++v)
            idx.insert(idx.end(), {base + from, base + v, base + (v + 1) % n});
    }
}

// The box around the triangles idx[from, to).
SDL_FRect bounds(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, size_t from, size_t to) {
    // Starts from the first vertex of the run, so the run must not be empty.
    const SDL_FPoint& first = v[size_t(idx[from])].position;
    float x0 = first.x, y0 = first.y, x1 = x0, y1 = y0;
    for (size_t i = from; i < to; ++i) {
        const SDL_FPoint& p = v[size_t(idx[i])].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The software renderer sets up every triangle it is given, clipped away or
// not: there a large outline (a shape too big to keep) is handed over a run
// of neighbouring triangles at a time, and only the runs that reach the clip.
// A GPU takes the outline whole in one call.
constexpr size_t kTrianglesARun = 16;

}  // namespace

// The new origin is where this frame puts (cx, cy); s scales only the axes, not that offset.
Affine Affine::sub(float cx, float cy, float s) const {
    return {map(cx, cy), {ax.x * s, ax.y * s}, {ay.x * s, ay.y * s}};
}

float Affine::pixelsPerUnit() const { return 0.5f * (len(ax) + len(ay)); }

void Canvas::fillPolygon(const Outline& pts, Color32 c) {
    if (pts.size() < 3 || c.a == 0) return;
    // This must come before any vertex is pushed, since fillRect does not flush. Such boxes get no
    // feather.
    if (auto box = axisAlignedBox(pts)) return fillRect(*box, c);
    SDL_Color col = sdl(c);
    auto normals = vertexNormals(pts);
    int base = int(verts_.size());
    int n = int(pts.size());
    // The solid part stops half a pixel inside the outline, exactly where the feather's inner edge
    // starts, so the two meet without a gap or a strip blended twice.
    for (int i = 0; i < n; ++i) verts_.push_back({add(pts[size_t(i)], normals[size_t(i)], -kInset), col, {0, 0}});
    if (convex(pts)) {
        triangulateConvex(base, n, idx_);
    } else {  // star-shaped: a fan about the centroid
        // The centre is the mean of the vertices. Each of them must be in plain sight of that
        // point, or the fan's triangles would overlap and a translucent colour would show twice.
        SDL_FPoint centre{0, 0};
        for (auto& p : pts) centre = add(centre, p, 1.f / float(n));
        int mid = int(verts_.size());
        verts_.push_back({centre, col, {0, 0}});
        for (int i = 0; i < n; ++i) idx_.insert(idx_.end(), {mid, base + i, base + (i + 1) % n});
    }
    emitFeather(pts, normals, col, true, kInset);
    flush();
}

// A fade strip from just inside each edge point to just outside it.
void Canvas::emitFeather(const Outline& pts, const std::vector<SDL_FPoint>& normals, SDL_Color c, bool closed,
                         float inset) {
    // Indices count from the start of verts_, so the feather can share one flush with the solid
    // part pushed before it. Inner points land on even offsets from base, outer ones on odd.
    int base = int(verts_.size());
    int n = int(pts.size());
    for (int i = 0; i < n; ++i) {
        verts_.push_back({add(pts[size_t(i)], normals[size_t(i)], -inset), c, {0, 0}});
        // The outer vertex keeps the red, green and blue of the inner one, so only the alpha fades
        // across the strip and the rim does not darken.
        verts_.push_back({add(pts[size_t(i)], normals[size_t(i)], kFeather), transparent(c), {0, 0}});
    }
    // An open outline has one strip fewer than it has points; its two ends are not joined.
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        idx_.insert(idx_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

void Canvas::fillBand(const Outline& outer, const Outline& inner, Color32 c, bool closed) {
    // Points are paired by index, so what the longer outline has beyond the shorter one is
    // ignored.
    size_t n = std::min(outer.size(), inner.size());
    if (n < 2 || c.a == 0) return;
    std::vector<SDL_FPoint> outN(n), inN(n);
    float width = 0;
    for (size_t i = 0; i < n; ++i) {
        SDL_FPoint d = sub(outer[i], inner[i]);
        width += len(d) / float(n);
        // The direction across the band at this pair serves as the normal for both edges, pointing
        // away from the band on each side.
        outN[i] = unit(d);
        inN[i] = {-outN[i].x, -outN[i].y};
    }
    // A band thinner than the feather is drawn as its centre line, fainter.
    bool thin = width < 2 * kInset + 0.2f;
    float inset = thin ? 0.f : kInset;
    // The alpha stands in for the missing width: a band 0.5 pixel wide with alpha 200 is drawn
    // with alpha 100. The lower limit of 0.15 keeps hairlines from vanishing.
    if (thin) c.a = uint8_t(float(c.a) * std::clamp(width, 0.15f, 1.f));
    SDL_Color col = sdl(c);
    Outline o(outer.begin(), outer.begin() + long(n)), in(inner.begin(), inner.begin() + long(n));
    // Both edges move to the middle, so the solid quads below have no area and the two feathers,
    // one to each side, make up the whole line.
    if (thin)
        for (size_t i = 0; i < n; ++i) o[i] = in[i] = add(inner[i], sub(outer[i], inner[i]), 0.5f);
    int base = int(verts_.size());
    for (size_t i = 0; i < n; ++i) {
        verts_.push_back({add(o[i], outN[i], -inset), col, {0, 0}});
        verts_.push_back({add(in[i], inN[i], -inset), col, {0, 0}});
    }
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        int a = base + int(2 * i), b = base + int(2 * ((i + 1) % n));
        idx_.insert(idx_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    emitFeather(o, outN, col, closed, inset);
    emitFeather(in, inN, col, closed, inset);
    flush();
}

void Canvas::fillRect(const SDL_FRect& rect, Color32 c) {
    if (BoundsProbe* probe = BoundsProbe::listening()) return probe->add(rect);
    // An opaque colour under normal blending simply replaces what is there, so blending is
    // switched off for it. Other blend modes depend on the pixels below even at full alpha and
    // must stay.
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 && blend_ == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blend_);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r_, &rect);
}

void Canvas::flush() {
    if (BoundsProbe* probe = BoundsProbe::listening()) {
        // The vertices include the transparent rim, so the measured box covers the fade too.
        probe->add(verts_.data(), int(verts_.size()));
    } else if (!idx_.empty()) {
        SDL_SetRenderDrawBlendMode(r_, blend_);
        // A run is a whole number of triangles, 48 indices: 120 indices go out as 48, 48 and 24.
        // Otherwise the run is the entire list; it is not empty here, so the loop advances.
        const size_t run = softwareRenderer(r_) ? 3 * kTrianglesARun : idx_.size();
        for (size_t from = 0; from < idx_.size(); from += run) {
            const size_t to = std::min(idx_.size(), from + run);
            if (clipMisses(r_, bounds(verts_, idx_, from, to))) continue;
            // The full vertex array goes along with each run, because the indices are not
            // renumbered per run.
            SDL_RenderGeometry(r_, nullptr, verts_.data(), int(verts_.size()), idx_.data() + from, int(to - from));
        }
    }
    verts_.clear();
    idx_.clear();
}

Outline roundedPolygon(const Affine& a, const std::vector<Vec2>& corners, float radius) {
    Outline out;
    size_t n = corners.size();
    float ppu = a.pixelsPerUnit();
    for (size_t i = 0; i < n; ++i) {
        Vec2 v = corners[i], p = corners[(i + n - 1) % n], q = corners[(i + 1) % n];
        Vec2 toP = {p.x - v.x, p.y - v.y}, toQ = {q.x - v.x, q.y - v.y};
        // The cut takes at most half of either side, so the curves of neighbouring corners cannot
        // overlap: a square of side 2 with radius 5 is cut by 1.
        float d = std::min({radius, 0.5f * std::hypot(toP.x, toP.y), 0.5f * std::hypot(toQ.x, toQ.y)});
        // A cut below 0.75 pixel would not show, so the corner stays one point. This also leaves a
        // quad with radius 0 at four points, which fillPolygon needs for its plain rectangle path.
        if (d * ppu < 0.75f) {
            out.push_back(a.map(v.x, v.y));
            continue;
        }
        Vec2 up = unit2(toP), uq = unit2(toQ);
        Vec2 s{v.x + up.x * d, v.y + up.y * d}, e{v.x + uq.x * d, v.y + uq.y * d};
        // About one segment for two pixels of cut: 10 pixels give 5 segments and so 6 points.
        int segs = std::clamp(int(d * ppu * 0.5f), 2, 12);
        for (int k = 0; k <= segs; ++k) {  // quadratic curve s -> v -> e
            float t = float(k) / float(segs), u = 1 - t;
            out.push_back(a.map(u * u * s.x + 2 * u * t * v.x + t * t * e.x, u * u * s.y + 2 * u * t * v.y + t * t * e.y));
        }
    }
    return out;
}

namespace {

int arcSegments(const Affine& a, float radius, float span) {
    // A full circle of radius 48 pixels gets 48 segments and a half circle of that size 24, within
    // the limits of 12 and 96.
    return std::clamp(int(radius * a.pixelsPerUnit() * std::fabs(span) / 360.f), 12, 96);
}

Outline arcPoints(const Affine& a, Vec2 centre, float radius, float startDeg, float span, int segs) {
    bool full = std::fabs(span) >= 359.9f;
    Outline out;
    // On a full turn the last point would repeat the first, so it is left out and the outline is
    // closed by index: 12 segments give angles 0 to 330 in steps of 30.
    int last = full ? segs - 1 : segs;
    for (int k = 0; k <= last; ++k) {
        float ang = (startDeg + span * float(k) / float(segs)) * kDegToRad;
        out.push_back(a.map(centre.x + radius * std::cos(ang), centre.y + radius * std::sin(ang)));
    }
    return out;
}

}  // namespace

Outline ellipse(const Affine& a, Vec2 centre, float radius, float startDeg, float endDeg) {
    float span = endDeg - startDeg;
    return arcPoints(a, centre, radius, startDeg, span, arcSegments(a, radius, span));
}

void Canvas::fillArc(const Affine& a, Vec2 centre, float outerRadius, float innerRadius, Color32 c, float startDeg,
                     float endDeg) {
    float span = endDeg - startDeg;
    int segs = arcSegments(a, outerRadius, span);  // both edges share the angles
    // With an inner radius of 0 the inner outline collapses onto the centre and the band fills the
    // whole sector.
    fillBand(arcPoints(a, centre, outerRadius, startDeg, span, segs),
             arcPoints(a, centre, std::max(0.f, innerRadius), startDeg, span, segs), c, std::fabs(span) >= 359.9f);
}

void strokeOutlines(const Affine& a, const std::vector<Vec2>& line, float width, Outline& left, Outline& right) {
    left.clear();
    right.clear();
    size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        // An end point stands in for its missing neighbour, so the stroke's ends are square to
        // their one segment; points between take the direction from the previous point to the
        // next.
        Vec2 prev = line[i == 0 ? 0 : i - 1], next = line[i + 1 < n ? i + 1 : n - 1];
        Vec2 dir = unit2({next.x - prev.x, next.y - prev.y});
        Vec2 nrm{-dir.y * width * 0.5f, dir.x * width * 0.5f};
        left.push_back(a.map(line[i].x + nrm.x, line[i].y + nrm.y));
        right.push_back(a.map(line[i].x - nrm.x, line[i].y - nrm.y));
    }
}

}  // namespace plat::render
