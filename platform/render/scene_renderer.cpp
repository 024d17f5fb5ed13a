#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/render/base_layer.h"
#include "platform/render/bounds_probe.h"
#include "platform/render/dirty_region.h"
#include "platform/render/item_state.h"
#include "platform/render/painters.h"
#include "platform/render/particles.h"
#include "platform/render/picture.h"
#include "platform/render/render_target.h"
#include "platform/render/shape_cache.h"
#include "platform/render/text.h"
#include "platform/render/view.h"
#include "platform/scene/ui_slider.h"

namespace plat {
namespace {

using render::View;

constexpr Color32 kBars{6, 7, 12, 255};  // outside the 9:16 view
// Items unchanged for this many draws may join the base layer; what changes
// more often is left out, since each change draws the layer again.
constexpr long long kSettledDraws = 20;
constexpr long kFewestInLayer = 3;

// Sliders have no sorting order of their own: they sit on top of the
// screen (the root object's tree) that holds them.
int highestOrder(const GameObject& o) {
    int best = std::numeric_limits<int>::min();
    if (auto* s = o.getComponent<SpriteRenderer>()) best = std::max(best, s->sortingOrder);
    if (auto* t = o.getComponent<TextLabel>()) best = std::max(best, t->sortingOrder);
    for (ObjRef c : o.children())
        if (c) best = std::max(best, highestOrder(*c));
    return best;
}

int sliderOrder(const GameObject& o) {
    const GameObject* root = &o;
    while (root->parent()) root = root->parent().get();
    int top = highestOrder(*root);
    return top == std::numeric_limits<int>::min() ? 0 : top + 1;
}

void collect(GameObject& o, std::vector<DrawItem>& out) {
    float z = o.position().z;
    for (auto& c : o.components()) {
        Component* comp = c.get();
        if (auto* s = componentAs<SpriteRenderer>(*comp)) {
            if (s->enabled && s->sprite != kNoSprite) out.push_back({DrawItem::Kind::Sprite, &o, comp, s->sortingOrder, z});
        } else if (auto* t = componentAs<TextLabel>(*comp)) {
            if (t->enabled && !t->text.empty()) out.push_back({DrawItem::Kind::Label, &o, comp, t->sortingOrder, z});
        } else if (auto* p = componentAs<ParticleEffect>(*comp)) {
            if (p->age < p->lifetime) out.push_back({DrawItem::Kind::Particles, &o, comp, p->sortingOrder, z});
        } else if (componentAs<UISlider>(*comp)) {
            out.push_back({DrawItem::Kind::Slider, &o, comp, sliderOrder(o), z});
        }
    }
}

void paint(render::Painters& p, const DrawItem& it) {
    switch (it.kind) {
        case DrawItem::Kind::Sprite:
            p.sprite(*it.object, *static_cast<const SpriteRenderer*>(it.component));
            break;
        case DrawItem::Kind::Label:
            p.label(*it.object, *static_cast<const TextLabel*>(it.component));
            break;
        case DrawItem::Kind::Particles:
            render::paintParticles(p.canvas.renderer(), p.shapes, p.view, *it.object,
                                   *static_cast<const ParticleEffect*>(it.component));
            break;
        case DrawItem::Kind::Slider:
            p.slider(*it.object, *static_cast<const UISlider*>(it.component));
            break;
    }
}

}  // namespace

std::vector<DrawItem> drawList(Scene& scene) {
    std::vector<DrawItem> items;
    for (ObjRef ref : scene.allObjects()) {
        GameObject* o = ref.get();
        if (o && o->activeInHierarchy() && !o->pendingDestroy()) collect(*o, items);
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    return items;
}

// Where a frame is drawn: into the picture from the camera's rest place
// while the view is moved by a pixel or more (copying the picture out costs
// more than the frames at rest draw), or onto the output through the camera
// itself: at rest, without a picture, or moved further than it reaches. At
// rest with a picture the output is drawn in the picture's pixels, moved by
// its margin, so a shake starting or ending moves no item and the base
// layer holds for both.
struct SceneRenderer::Setup {
    View view;
    SDL_Rect viewport;  // on the output
    SDL_Point shift;
    bool composed;
    bool pictureSpace;
    SDL_Rect area;       // where it draws: all of the picture, its view, or the viewport
    SDL_Rect layerArea;  // what the base layer covers
    SDL_Rect placed;     // where the drawing's pixels lie on the output
};

namespace {

// Draws onto the output in the picture's pixels until destroyed, when
// `inPicture`; else leaves the output as it is.
class Placed {
public:
    Placed(SDL_Renderer* r, const SDL_Rect& placed, bool inPicture) : r_(inPicture ? r : nullptr) {
        if (!r_) return;
        SDL_RenderGetViewport(r_, &found_);
        SDL_RenderSetViewport(r_, &placed);
    }
    ~Placed() {
        if (r_) SDL_RenderSetViewport(r_, &found_);
    }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

private:
    SDL_Renderer* r_;
    SDL_Rect found_{};
};

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : r_(renderer),
      text_(std::make_unique<render::TextPainter>(renderer)),
      shapes_(std::make_unique<render::ShapeCache>(renderer)),
      base_(render::softwareRenderer(renderer) ? std::make_unique<render::BaseLayer>(renderer) : nullptr),
      picture_(base_ ? std::make_unique<render::Picture>(renderer) : nullptr) {}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::hasFont() const { return text_->ready(); }

SceneRenderer::Backdrop SceneRenderer::backdrop(const Camera* cam) const {
    Backdrop b;
    SDL_GetRendererOutputSize(r_, &b.w, &b.h);
    b.camera = cam != nullptr;
    if (cam) b.background = cam->background;
    return b;
}

SceneRenderer::Setup SceneRenderer::setup(const Camera& cam, int w, int h) {
    const SDL_Rect vp = render::letterbox(w, h);
    if (picture_ && picture_->fit(vp)) {
        const render::Framing f = render::framing(cam, View(cam, picture_->view()).pixelsPerUnit);
        const bool moved = f.shift.x != 0 || f.shift.y != 0;
        if (picture_->covers(f.shift))
            return {.view = View(cam, picture_->view(), f.eye),
                    .viewport = vp,
                    .shift = f.shift,
                    .composed = moved,
                    .pictureSpace = true,
                    .area = moved ? picture_->area() : picture_->view(),
                    .layerArea = picture_->area(),
                    .placed = picture_->placed(vp)};
    }
    return {.view = View(cam, vp),
            .viewport = vp,
            .shift = {0, 0},
            .composed = false,
            .pictureSpace = false,
            .area = vp,
            .layerArea = vp,
            .placed = {0, 0, w, h}};
}

void SceneRenderer::clearOutput(Color32 c) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
    SDL_RenderClear(r_);
}

void SceneRenderer::draw(Scene& scene, ObjRef cameraRef) {
    const Camera* cam = cameraRef ? cameraRef->getComponent<Camera>() : nullptr;
    forget();
    if (!cam) return clearOutput(kBars);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    Setup s = setup(*cam, w, h);
    if (s.composed) {
        if (drawInto(scene, s, cam->background)) {
            clearOutput(kBars);
            return picture_->show(s.viewport, s.shift);
        }
        s = setup(*cam, w, h);  // the picture is gone: through the camera
    }
    // A view that fills the output needs no bars: clearing to its background
    // spares a fill, whose first use costs a GL driver a shader of its own.
    const bool fills = s.viewport.x == 0 && s.viewport.y == 0 && s.viewport.w == w && s.viewport.h == h;
    clearOutput(fills ? cam->background : kBars);
    Placed onOutput(r_, s.placed, s.pictureSpace);
    drawAll(scene, s.view, s.area, fills ? std::nullopt : std::optional(cam->background));
}

// The whole picture; false, with the picture dropped, when it cannot be drawn into.
bool SceneRenderer::drawInto(Scene& scene, const Setup& s, Color32 background) {
    {
        render::DrawingInto into(r_, picture_->texture());
        if (into.ok()) {
            drawAll(scene, s.view, s.area, background);
            return true;
        }
    }
    picture_.reset();
    return false;
}

void SceneRenderer::drawAll(Scene& scene, const View& view, const SDL_Rect& area, std::optional<Color32> background) {
    if (background) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, background->r, background->g, background->b, 255);
        SDL_RenderFillRect(r_, &area);
    }
    SDL_RenderSetClipRect(r_, &area);
    render::Canvas canvas(r_);
    render::Painters painters{canvas, *shapes_, *text_, view};
    const std::vector<DrawItem> items = drawList(scene);
    shapes_->prepare([&] {
        for (const DrawItem& it : items) paint(painters, it);
    });
    for (const DrawItem& it : items) paint(painters, it);
    SDL_RenderSetClipRect(r_, nullptr);
    text_->endFrame();
    shapes_->endFrame();
}

bool SceneRenderer::drawChanges(Scene& scene, ObjRef cameraRef) {
    const Camera* cam = cameraRef ? cameraRef->getComponent<Camera>() : nullptr;
    Backdrop now = backdrop(cam);
    const std::optional<Setup> s = cam ? std::optional<Setup>(setup(*cam, now.w, now.h)) : std::nullopt;
    now.pictureSpace = s && s->pictureSpace;
    const bool whole = !(now == drawn_);
    // The view moving past what the picture reaches, or back, moves the
    // frame between the picture's pixels and the output's: every item lands
    // elsewhere, yet nothing of it changed, so items keep how long they have
    // looked so and the base layer is drawn again at once instead of some
    // twenty frames later.
    Backdrop moved = drawn_;
    moved.pictureSpace = now.pictureSpace;
    const bool keepAges = whole && moved == now;
    drawn_ = now;
    ++draws_;
    if (whole) {
        if (!keepAges) shown_.clear();
        if (base_) base_->forget();
        clearOutput(kBars);
    }
    if (!s) {
        composed_ = false;
        return whole;
    }
    render::Canvas canvas(r_);
    render::Painters painters{canvas, *shapes_, *text_, s->view};
    const std::vector<DrawItem> items = drawList(scene);
    std::vector<Shown> looks;
    render::DirtyRegion dirty = changes(painters, items, looks, keepAges);
    // A shake starting finds the picture as the last one left it.
    if (whole || (s->composed && !composed_)) dirty.add(s->area);
    const std::vector<bool> inLayer =
        dirty.empty() ? std::vector<bool>{} : baseLayer(painters, items, looks, s->layerArea, cam->background);
    std::optional<bool> drew =
        s->composed ? drawIntoPicture(painters, *s, whole, items, looks, dirty, cam->background, inLayer)
                    : drawOnOutput(painters, *s, items, looks, dirty, cam->background, inLayer);
    if (!drew) {  // no picture after all: through the camera from now on
        picture_.reset();
        forget();
        --draws_;  // the same frame, drawn again: items settle no sooner
        return drawChanges(scene, cameraRef);
    }
    composed_ = s->composed;
    text_->endFrame();
    shapes_->endFrame();
    return whole || *drew;
}

// While the view shakes the frame goes into the picture, which is then
// copied out moved; nothing when the picture cannot be drawn into.
std::optional<bool> SceneRenderer::drawIntoPicture(render::Painters& painters, const Setup& s, bool whole,
                                                   const std::vector<DrawItem>& items, const std::vector<Shown>& looks,
                                                   const render::DirtyRegion& dirty, Color32 background,
                                                   const std::vector<bool>& inLayer) {
    bool drew = false;
    {
        render::DrawingInto into(r_, picture_->texture());
        if (!into.ok()) return std::nullopt;
        drew = repaint(painters, items, looks, dirty, s.area, background, inLayer);
    }
    return show(s, whole, drew ? &dirty : nullptr) || drew;
}

// At rest the frame goes onto the output. A shake that has just ended left
// the picture there moved: it goes back at its rest place first, and then
// only what changed since is drawn over it.
bool SceneRenderer::drawOnOutput(render::Painters& painters, const Setup& s, const std::vector<DrawItem>& items,
                                 const std::vector<Shown>& looks, const render::DirtyRegion& dirty, Color32 background,
                                 const std::vector<bool>& inLayer) {
    const bool settling = composed_ && s.pictureSpace;
    if (settling) picture_->show(s.viewport, {0, 0});
    shift_ = {0, 0};
    Placed onOutput(r_, s.placed, s.pictureSpace);
    return repaint(painters, items, looks, dirty, s.area, background, inLayer) || settling;
}

// The picture onto the output: all of it when it moved, else where it was
// drawn again. True when anything was copied.
bool SceneRenderer::show(const Setup& s, bool whole, const render::DirtyRegion* drawn) {
    const bool moved = whole || s.shift.x != shift_.x || s.shift.y != shift_.y;
    shift_ = s.shift;
    if (moved) picture_->show(s.viewport, s.shift);
    else if (drawn) picture_->show(s.viewport, s.shift, &drawn->rects());
    return moved;
}

// What each item looks like now, and the region where that differs from the
// last draw: an item that changed needs its old and its new place drawn.
render::DirtyRegion SceneRenderer::changes(render::Painters& painters, const std::vector<DrawItem>& items,
                                           std::vector<Shown>& looks, bool keepAges) {
    render::DirtyRegion dirty;
    looks.resize(items.size());
    std::unordered_map<const Component*, Shown>& next = spare_;
    next.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const uint64_t state = render::itemState(items[i], painters.view);
        auto old = shown_.find(items[i].component);
        if (old != shown_.end() && old->second.state == state) {
            looks[i] = old->second;
        } else {
            render::BoundsProbe probe;
            paint(painters, items[i]);
            const bool aged = keepAges && old != shown_.end();
            looks[i] = {state, probe.cover(), probe.whole(), aged ? old->second.since : draws_};
            if (old != shown_.end()) dirty.add(old->second.box);
            dirty.add(looks[i].box);
        }
        if (old != shown_.end()) shown_.erase(old);
        next.emplace(items[i].component, looks[i]);
    }
    for (const auto& [component, gone] : shown_) dirty.add(gone.box);
    std::swap(shown_, spare_);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Shown& s : looks) grew = (s.whole && dirty.takeWhole(s.box)) || grew;
    }
    return dirty;
}

// Which items the base layer holds as they look now (empty: no layer).
// It takes more of them as they settle and lets go of those that change,
// drawn again only where what it holds differs.
std::vector<bool> SceneRenderer::baseLayer(render::Painters& painters, const std::vector<DrawItem>& items,
                                           const std::vector<Shown>& looks, const SDL_Rect& area,
                                           Color32 background) {
    if (!base_) return {};
    std::vector<render::BaseLayer::Look> now(items.size());
    std::vector<bool> settled(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        now[i] = {items[i].component, looks[i].state, looks[i].box, looks[i].whole};
        settled[i] = draws_ - looks[i].since >= kSettledDraws;
    }
    const std::vector<bool> held = base_->holds(now);
    const std::vector<bool> could = render::layerable(now, settled);
    const long holding = std::count(held.begin(), held.end(), true);
    const long can = std::count(could.begin(), could.end(), true);
    if (can <= holding || can < kFewestInLayer) return held;
    const bool kept = base_->keep(now, could, background, area,
                                  [&](size_t i) { paint(painters, items[i]); });
    return kept ? could : std::vector<bool>{};
}

// Each rectangle of the region gets the base layer's pixels (or is cleared
// to the background), then every other item that reaches into it, in draw
// order, clipped to it.
bool SceneRenderer::repaint(render::Painters& painters, const std::vector<DrawItem>& items,
                            const std::vector<Shown>& looks, const render::DirtyRegion& dirty, const SDL_Rect& area,
                            Color32 background, const std::vector<bool>& inLayer) {
    bool drew = false;
    for (SDL_Rect r : dirty.rects()) {
        if (!SDL_IntersectRect(&r, &area, &r)) continue;
        drew = true;
        SDL_RenderSetClipRect(r_, &r);
        if (!inLayer.empty()) {
            base_->copy(r);
        } else {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, background.r, background.g, background.b, 255);
            SDL_RenderFillRect(r_, &r);
        }
        for (size_t i = 0; i < items.size(); ++i)
            if ((inLayer.empty() || !inLayer[i]) && render::overlaps(looks[i].box, r)) paint(painters, items[i]);
    }
    SDL_RenderSetClipRect(r_, nullptr);
    return drew;
}

}  // namespace plat
