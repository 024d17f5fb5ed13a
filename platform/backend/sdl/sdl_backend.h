#pragma once
// The desktop back end: a resizable portrait window (letterboxed to 9:16,
// high-DPI aware, vsync) whose mouse is the single touch. Space, or a quick
// wiggle of the mouse, jerks the accelerometer for one frame; Escape taps
// the world point that `escapeTap` gives (the pause or the resume button);
// F11 toggles full screen; closing the window and focus changes go to the
// engine's quit and focus handlers. From the second frame on the scene is
// drawn into a texture that keeps the last frame: only what changed is drawn
// again, and a frame is presented only when something did (or the window
// needs its pixels again).
#include <SDL2/SDL.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/frame_pacer.h"
#include "platform/backend/sdl/mouse_shake.h"
#include "platform/backend/sdl/slider_drag.h"
#include "platform/backend/sdl/touch_feed.h"
#include "platform/engine.h"

namespace plat {

class SceneRenderer;

class SdlBackend final : public Backend {
public:
    // Opens the window; null with `error` set when there is no usable display.
    static std::unique_ptr<SdlBackend> open(const std::string& title, std::string& error);
    ~SdlBackend() override;

    void pollInput(Input& input) override;
    void draw(Scene& scene) override;
    void wake() override;
    int screenWidth() const override { return view_.w; }   // the 9:16 area, in pixels
    int screenHeight() const override { return view_.h; }

    // A touch made by the program, at game screen pixels (origin bottom-left).
    void injectTouch(TouchPhase phase, Vec2 screen) { touches_.inject(phase, screen); }
    // The accelerometer reads `g` on the next frame (default: a sharp jerk).
    void shakePhone(Vec3 g = kJerk) { jerk_ = g; }
    std::function<std::optional<Vec3>()> escapeTap;
    // Draws the scene and reads the 9:16 area back as RGB.
    RgbImage capture(Scene& scene);
    // While off, frames run without being drawn: a fast replay drops the
    // frames the display could not show anyway.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }

    // A jerk of about 2.6 g: clearly past the game's trigger at the default
    // sensitivity, a firm shake rather than the strongest one.
    static constexpr Vec3 kJerk{1.4f, -2.2f, 0.f};

    // Once every user of SDL is gone (window, audio): lets SDL release what
    // it still holds, its D-Bus connection among them.
    static void shutDownSdl();

    // Sleeps until the next frame is due. A window that has shown nothing
    // new and had no input for a while sleeps until the engine's next
    // deadline (or `wakeWithin` real seconds, if sooner), waking at once for
    // input; with a deadline closer than an idle tick it ticks at kIdleFps.
    struct Paced {
        double frame;   // real seconds to simulate
        double rested;  // real seconds slept through before them, nothing due
    };
    Paced pace(int targetFps, double wakeWithin = std::numeric_limits<double>::infinity());
    static constexpr int kIdleFps = 10;
    int displayRefreshRate() const;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SdlBackend(SDL_Window* w, SDL_Renderer* r);
    void handle(const SDL_Event& e);
    void handleKey(const SDL_Keysym& key);
    void handleWindow(const SDL_WindowEvent& e);
    void toggleFullScreen();
    void refreshView();
    Vec2 toGameScreen(int windowX, int windowY) const;
    void tap(Vec3 world);
    bool drawFrame(Scene& scene);  // into the kept frame; true when it changed
    void presentStraight(Scene& scene);


    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    SDL_Texture* frame_ = nullptr;  // the last frame, at the output's size
    int frameW_ = 0, frameH_ = 0;
    bool exposed_ = true;           // the window lost its pixels: present again
    bool presented_ = false;        // a frame has been shown
    uint64_t lastActivity_ = 0;     // SDL ticks of the last present or input
    SDL_Rect view_{0, 0, 0, 0};  // the 9:16 area in output pixels
    SDL_Rect windowed_{0, 0, 0, 0};  // the window's size before full screen
    float pixelRatio_ = 1;       // output pixels per window point
    TouchFeed touches_;
    MouseShake wiggle_;
    SliderDrag sliders_;
    FramePacer pacer_;
    std::optional<Vec3> jerk_;
    bool quitPosted_ = false;
    bool drawing_ = true;
};

}  // namespace plat
