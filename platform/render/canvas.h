#pragma once
// Filled shapes on an SDL_Renderer with SDL_RenderGeometry. Edges get a
// one-pixel alpha feather, which reads as anti-aliasing at no real cost.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/math.h"

namespace plat::render {

// Maps a sprite's local space (world units, y up) to screen pixels (y down).
struct Affine {
    SDL_FPoint origin{0, 0};
    SDL_FPoint ax{1, 0};  // screen offset of local (1, 0)
    SDL_FPoint ay{0, 1};  // screen offset of local (0, 1)
    SDL_FPoint map(float x, float y) const {
        return {origin.x + ax.x * x + ay.x * y, origin.y + ax.y * x + ay.y * y};
    }
    // Local frame shrunk or grown by s about local (cx, cy).
    Affine sub(float cx, float cy, float s) const;
    float pixelsPerUnit() const;  // mean of both axes' lengths
};

using Outline = std::vector<SDL_FPoint>;

class Canvas {
public:
    explicit Canvas(SDL_Renderer* r, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) : r_(r), blend_(blend) {}
    SDL_Renderer* renderer() const { return r_; }

    // Convex (or star-shaped about its centroid) outline, either winding.
    void fillPolygon(const Outline& pts, Color32 c);
    // Band between two outlines of equal point count (rings, arcs, strokes).
    void fillBand(const Outline& outer, const Outline& inner, Color32 c, bool closed);
    // Ring, or arc between two angles (degrees, anticlockwise in local space).
    void fillArc(const Affine& a, Vec2 centre, float outerRadius, float innerRadius, Color32 c, float startDeg = 0,
                 float endDeg = 360);
    void fillRect(const SDL_FRect& rect, Color32 c);  // axis aligned, no feather

private:
    void emitFeather(const Outline& pts, const std::vector<SDL_FPoint>& normals, SDL_Color c, bool closed,
                     float inset);
    void flush();
    SDL_Renderer* r_;
    SDL_BlendMode blend_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
};

// Outlines in local units, mapped to the screen by `a`.
Outline roundedPolygon(const Affine& a, const std::vector<Vec2>& corners, float radius);
Outline ellipse(const Affine& a, Vec2 centre, float radius, float startDeg = 0, float endDeg = 360);

// A stroke of `width` along local points, as a pair of outlines for fillBand.
void strokeOutlines(const Affine& a, const std::vector<Vec2>& line, float width, Outline& left, Outline& right);

}  // namespace plat::render
