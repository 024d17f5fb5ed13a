#include "platform/backend/sdl/sdl_backend.h"

#include <algorithm>

#include "platform/render/read_back.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/view.h"

namespace plat {
namespace {

constexpr Vec3 kResting{0.f, -1.f, 0.f};
constexpr uint64_t kIdleAfterMs = 1000;

SDL_Renderer* makeRenderer(SDL_Window* w) {
    if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) return r;
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

// A portrait window filling most of the display's height, exactly 9:16 so
// that the first frame has no bars to fill.
SDL_Rect startSize() {
    SDL_Rect usable{0, 0, 1280, 900};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::max(320, usable.h * 88 / 100) / 16 * 16;
    return {0, 0, h * 9 / 16, h};
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; named
    // in SDL_VIDEODRIVER, such a driver is what the caller wants (benchmarks).
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "SDL's " + driver + " video driver shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Rect size = startSize();
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? makeRenderer(w) : nullptr;
    if (!r) {
        error = SDL_GetError();
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, 180, 320);
    return std::unique_ptr<SdlBackend>(new SdlBackend(w, r));
}

SdlBackend::SdlBackend(SDL_Window* w, SDL_Renderer* r)
    : window_(w), renderer_(r), sceneRenderer_(std::make_unique<SceneRenderer>(r)) {
    refreshView();
}

SdlBackend::~SdlBackend() {
    sceneRenderer_.reset();  // its textures belong to the renderer
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::shutDownSdl() { SDL_Quit(); }

int SdlBackend::displayRefreshRate() const {
    SDL_DisplayMode mode{};
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void SdlBackend::refreshView() {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    pixelRatio_ = winW > 0 ? float(outW) / float(winW) : 1.f;
    view_ = render::letterbox(outW, outH);
}

Vec2 SdlBackend::toGameScreen(int x, int y) const {
    float px = float(x) * pixelRatio_ - float(view_.x);
    float py = float(y) * pixelRatio_ - float(view_.y);
    return {px, float(view_.h) - py};
}

SdlBackend::Paced SdlBackend::pace(int targetFps, double wakeWithin) {
    if (SDL_GetTicks64() - lastActivity_ <= kIdleAfterMs) return {pacer_.wait(targetFps), 0};
    const double due = std::min(double(engine().nextDeadline()), wakeWithin);
    if (due < 1.0 / kIdleFps) return {pacer_.wait(std::min(targetFps, kIdleFps), true), 0};
    const double slept = pacer_.rest(due);
    const double frame = std::min(slept, 1.0 / std::max(targetFps, 1));
    return {frame, slept - frame};
}

// Any event ends SDL_WaitEvent. It is no input: a task posted to a window
// at rest runs in one frame and lets the window sleep again.
void SdlBackend::wake() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

void SdlBackend::pollInput(Input& input) {
    refreshView();
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handle(e);
        any = any || e.type != SDL_USEREVENT;
    }
    input.touches.clear();
    if (auto t = touches_.next()) input.touches.push_back(*t), any = true;
    input.acceleration = jerk_.value_or(kResting);
    if (jerk_ || any) lastActivity_ = SDL_GetTicks64();
    jerk_.reset();
}

void SdlBackend::handle(const SDL_Event& e) {
    Engine& engine = this->engine();
    switch (e.type) {
        case SDL_QUIT:
            if (!quitPosted_) engine.postQuit();
            quitPosted_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) handleKey(e.key.keysym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            touches_.press(toGameScreen(e.button.x, e.button.y));
            sliders_.press(engine.scene(), engine.screenToWorld(toGameScreen(e.button.x, e.button.y)).xy());
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            touches_.release(toGameScreen(e.button.x, e.button.y));
            sliders_.release();
            break;
        case SDL_MOUSEMOTION: {
            Vec2 p = toGameScreen(e.motion.x, e.motion.y);
            touches_.motion(p);
            if (sliders_.dragging()) sliders_.move(engine.screenToWorld(p).xy());
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            if (!(e.motion.state & SDL_BUTTON_LMASK) && wiggle_.motion(float(e.motion.xrel), w, e.motion.timestamp))
                jerk_ = kJerk;
            break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            sceneRenderer_->forget();
            exposed_ = true;
            break;
        default:
            break;
    }
}

void SdlBackend::handleKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_SPACE:
            jerk_ = kJerk;
            break;
        case SDLK_ESCAPE:
            if (auto at = escapeTap ? escapeTap() : std::nullopt) tap(*at);
            break;
        case SDLK_F11:
            toggleFullScreen();
            break;
        default:
            break;
    }
}

// SDL takes the display's size for the window on entering full screen; on
// leaving it, without a window manager to resize the window back, SDL keeps
// that size and the scene would be drawn too big for the window. Setting the
// size it had before puts SDL and the window in agreement again.
void SdlBackend::toggleFullScreen() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        return;
    }
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine().postFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            touches_.letGo();
            sliders_.release();
            engine().postFocus(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            refreshView();
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            exposed_ = true;
            break;
        default:
            break;
    }
}

// Press and release a frame later: the same tap a finger would make, so
// the game's own rules decide what it does.
void SdlBackend::tap(Vec3 world) {
    Vec2 at = engine().worldToScreen(world);
    touches_.inject(TouchPhase::Began, at);
    touches_.inject(TouchPhase::Ended, at);
}

// The kept frame follows the output's size; a new one starts blank, so the
// scene renderer draws it whole.
bool SdlBackend::drawFrame(Scene& scene) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!frame_ || w != frameW_ || h != frameH_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        frameW_ = w, frameH_ = h;
        sceneRenderer_->forget();
        // Leaving full screen may bring the old size back with no size event:
        // the view follows the output it draws on, not the events.
        refreshView();
    }
    if (!frame_ || SDL_SetRenderTarget(renderer_, frame_) != 0) {  // no kept frame: draw it all, every time
        sceneRenderer_->draw(scene, scene.engine().mainCamera());
        return true;
    }
    const bool changed = sceneRenderer_->drawChanges(scene, scene.engine().mainCamera());
    SDL_SetRenderTarget(renderer_, nullptr);
    return changed;
}

RgbImage SdlBackend::capture(Scene& scene) {
    exposed_ = drawFrame(scene) || exposed_;
    refreshView();
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    RgbImage img = render::readBack(renderer_, view_);
    SDL_SetRenderTarget(renderer_, nullptr);
    return img;
}

void SdlBackend::draw(Scene& scene) {
    if (!drawing_ || SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
    if (!frame_ && !presented_) return presentStraight(scene);
    const bool changed = drawFrame(scene);
    if (!changed && !exposed_) return;
    exposed_ = false;
    if (frame_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    lastActivity_ = SDL_GetTicks64();
}

// The first frame goes onto the window itself: the player is waiting for
// it, and a kept frame would add its texture, a target switch and a copy,
// each costly the first time a GL driver meets it. The kept frame is made
// on the next draw, drawn whole.
void SdlBackend::presentStraight(Scene& scene) {
    refreshView();
    sceneRenderer_->draw(scene, scene.engine().mainCamera());
    SDL_RenderPresent(renderer_);
    presented_ = true;
    exposed_ = false;
    lastActivity_ = SDL_GetTicks64();
}

}  // namespace plat
