#pragma once
// The browser back end: SDL on the page's canvas, which fills the viewport
// at the device pixel ratio with the game's 9:16 area letterboxed in it. The
// first finger is the single touch and the mouse works too; device motion
// is the accelerometer; focus and page visibility reach the focus handler,
// and hiding the page (closing, switching away on a phone) the quit handler.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/slider_drag.h"
#include "platform/backend/sdl/touch_feed.h"
#include "platform/engine.h"

namespace plat {

class SceneRenderer;

class WebBackend final : public Backend {
public:
    // Opens SDL on the page's canvas; null with `error` set when it cannot.
    static std::unique_ptr<WebBackend> open(std::string& error);
    ~WebBackend() override;

    void pollInput(Input& input) override;
    void draw(Scene& scene) override;
    int screenWidth() const override { return view_.w; }
    int screenHeight() const override { return view_.h; }

    // A touch made by the program, at game screen pixels (origin bottom-left).
    void injectTouch(TouchPhase phase, Vec2 screen) { touches_.inject(phase, screen); }
    // The accelerometer reads `g` on the next frame only.
    void shakePhone(Vec3 g) { jerk_ = g; }
    // Game screen pixels (origin bottom-left) to the page's CSS pixels (origin top-left).
    Vec2 toPage(Vec2 screen) const;
    // Draws the scene and reads the 9:16 area back as RGB.
    RgbImage capture(Scene& scene);
    // Runs when the page is hidden for good or for a while (pagehide): the
    // browser may end the page without another frame.
    std::function<void()> onPageHide;

    // Device motion, in m/s² with gravity, as the browser reports it.
    void motion(double x, double y, double z);
    void visibility(bool visible);

private:
    WebBackend(SDL_Window* w, SDL_Renderer* r);
    void handle(const SDL_Event& e);
    void handleFinger(const SDL_TouchFingerEvent& e);
    void pointer(Uint32 phase, Vec2 p);
    void refreshView();
    void setFocus(bool windowFocused, bool pageVisible);
    Vec2 fromWindow(float x, float y) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    SDL_Rect view_{0, 0, 0, 0};  // the 9:16 area in canvas pixels
    float pixelRatio_ = 1;       // canvas pixels per CSS pixel
    TouchFeed touches_;
    SliderDrag sliders_;
    std::optional<SDL_FingerID> finger_;  // the finger that is the touch
    std::optional<Vec3> acceleration_;    // the last device motion, in g
    std::optional<Vec3> jerk_;
    bool windowFocused_ = true, pageVisible_ = true;
};

}  // namespace plat
