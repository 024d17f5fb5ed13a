/*
 * Runs the game's display and input on a browser page through SDL and Emscripten callbacks. Each
 * pollInput call refits the window to the viewport, drains SDL's events and fills the Input with
 * at most one touch and one acceleration reading. Finger and mouse events meet in pointer(), which
 * feeds both the touch queue and the slider drag. Device motion and page visibility arrive by
 * callback, outside that call, and window focus and visibility are merged before the engine hears
 * of a change.
 */
#include "platform/backend/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/render/read_back.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/view.h"

namespace plat {
namespace {

constexpr Vec3 kResting{0.f, -1.f, 0.f};
constexpr double kGravity = 9.80665;

WebBackend* active = nullptr;  // the page has one canvas, so one back end

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* self) {
    // Readings without gravity are skipped; if none with gravity ever comes, acceleration_ stays
    // empty and pollInput reports kResting.
    if (e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)
        static_cast<WebBackend*>(self)->motion(e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
                                               e->accelerationIncludingGravityZ);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebBackend*>(self)->visibility(!e->hidden);
    return EM_FALSE;
}

// pagehide has no html5.h callback; the listener calls back into the page's module.
EM_JS(void, listenForPageHide, (), {
    window.addEventListener('pagehide', function() { _vantorel_page_hide(); });
});

int viewportWidth() { return EM_ASM_INT({ return window.innerWidth; }); }
int viewportHeight() { return EM_ASM_INT({ return window.innerHeight; }); }

}  // namespace
}  // namespace plat

extern "C" EMSCRIPTEN_KEEPALIVE void vantorel_page_hide() {
    if (plat::active && plat::active->onPageHide) plat::active->onPageHide();
}

namespace plat {

std::unique_ptr<WebBackend> WebBackend::open(std::string& error) {
    // Touches arrive as finger events; SDL's copies of them as mouse events would be a second touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Window* win = SDL_CreateWindow("Vantorel", 0, 0, viewportWidth(), viewportHeight(),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        // A failed window leaves r null as well, so this branch serves both failures. The error
        // text is copied before the cleanup calls, which could replace it.
        error = SDL_GetError();
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<WebBackend>(new WebBackend(win, r));
}

WebBackend::WebBackend(SDL_Window* w, SDL_Renderer* r)
    : window_(w), renderer_(r), sceneRenderer_(std::make_unique<SceneRenderer>(r)) {
    active = this;
    emscripten_set_devicemotion_callback(this, EM_FALSE, onMotion);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    listenForPageHide();
    // The callback reports only changes, so the starting state is asked for here; a page opened in
    // a background tab starts with pageVisible_ false.
    EmscriptenVisibilityChangeEvent now{};
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS) pageVisible_ = !now.hidden;
    refreshView();
}

WebBackend::~WebBackend() {
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    // The pagehide listener is not removed from the page, so this null is what makes a later
    // vantorel_page_hide call do nothing.
    active = nullptr;
    sceneRenderer_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The canvas follows the viewport: SDL sizes its backing store at the
// device pixel ratio, and the game's area is letterboxed inside it.
void WebBackend::refreshView() {
    const int w = viewportWidth(), h = viewportHeight();
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    if (w > 0 && h > 0 && (w != winW || h != winH)) SDL_SetWindowSize(window_, w, h);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Read again because the resize above may have changed it; the ratio must pair the output with
    // the current window. An output 1170 wide over a window 390 wide gives 3.
    SDL_GetWindowSize(window_, &winW, &winH);
    pixelRatio_ = winW > 0 ? float(outW) / float(winW) : 1.f;
    view_ = render::letterbox(outW, outH);
}

// Scales to canvas pixels, removes the letterbox offset and flips y. With ratio 2 and view_ {0,
// 100, 720, 1280}, window point (100, 150) becomes (200, 200) from the top left, then (200, 1080).
// Points on the bars are not clamped, so they fall outside the view's range.
Vec2 WebBackend::fromWindow(float x, float y) const {
    float px = x * pixelRatio_ - float(view_.x);
    float py = y * pixelRatio_ - float(view_.y);
    return {px, float(view_.h) - py};
}

// The inverse of fromWindow: with the same view, (200, 1080) gives x 200 / 2 = 100 and y (1380 -
// 1080) / 2 = 150.
Vec2 WebBackend::toPage(Vec2 screen) const {
    return {(screen.x + float(view_.x)) / pixelRatio_, (float(view_.y + view_.h) - screen.y) / pixelRatio_};
}

void WebBackend::motion(double x, double y, double z) {
    // The browser's axes point the other way from the game's (a phone held
    // upright reads +1 g on y there, -1 g here).
    acceleration_ = Vec3{float(-x / kGravity), float(-y / kGravity), float(-z / kGravity)};
}

void WebBackend::visibility(bool visible) { setFocus(windowFocused_, visible); }

// Focus needs both flags, so hiding a tab that also blurs its window posts one loss, and focus
// returns only once both are true again.
void WebBackend::setFocus(bool windowFocused, bool pageVisible) {
    const bool was = windowFocused_ && pageVisible_, now = windowFocused && pageVisible;
    windowFocused_ = windowFocused;
    pageVisible_ = pageVisible;
    if (was == now) return;
    if (!now) {
        // The lift may never be delivered once focus is gone, so the held touch is ended at its
        // last position and the slider and finger are let go.
        touches_.letGo();
        sliders_.release();
        finger_.reset();
    }
    engine().postFocus(now);
}

void WebBackend::pollInput(Input& input) {
    // Comes before the events so that their coordinates are converted with the current view_ and
    // pixelRatio_.
    refreshView();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    input.touches.clear();
    if (auto t = touches_.next()) input.touches.push_back(*t);
    input.acceleration = jerk_.value_or(acceleration_.value_or(kResting));
    jerk_.reset();
}

void WebBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(e.tfinger);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN : SDL_FINGERUP,
                        fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) pointer(SDL_FINGERMOTION, fromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocus(true, pageVisible_);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocus(false, pageVisible_);
            break;
        default:
            break;
    }
}

// The first finger down is the touch until it lifts; other fingers meanwhile are ignored.
void WebBackend::handleFinger(const SDL_TouchFingerEvent& f) {
    if (f.type == SDL_FINGERDOWN && !finger_) finger_ = f.fingerId;
    if (!finger_ || *finger_ != f.fingerId) return;
    if (f.type == SDL_FINGERUP) finger_.reset();
    // SDL gives finger positions as fractions of the window, so they are scaled to window points
    // first: 0.5 across a width of 390 is 195.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    pointer(f.type, fromWindow(f.x * float(winW), f.y * float(winH)));
}

// A finger or the mouse, in game screen pixels: the touch, and the sliders' drag.
void WebBackend::pointer(Uint32 phase, Vec2 p) {
    Engine& engine = this->engine();
    if (phase == SDL_FINGERDOWN) {
        touches_.press(p);
        sliders_.press(engine.scene(), engine.screenToWorld(p).xy());
    } else if (phase == SDL_FINGERMOTION) {
        // Mouse moves with no button down come here too; they only record the position, and the
        // dragging() check leaves the sliders alone.
        touches_.motion(p);
        if (sliders_.dragging()) sliders_.move(engine.screenToWorld(p).xy());
    } else {
        touches_.release(p);
        sliders_.release();
    }
}

RgbImage WebBackend::capture(Scene& scene) {
    sceneRenderer_->draw(scene, scene.engine().mainCamera());
    // Read before any present, since SDL does not promise the back buffer's contents after
    // SDL_RenderPresent.
    return render::readBack(renderer_, view_);
}

void WebBackend::draw(Scene& scene) {
    sceneRenderer_->draw(scene, scene.engine().mainCamera());
    SDL_RenderPresent(renderer_);
}

}  // namespace plat
