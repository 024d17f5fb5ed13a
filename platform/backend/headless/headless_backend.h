#pragma once
// Back end without a window: scripted touches, accelerometer, focus and quit
// for the next frame, a settable screen size, and an optional draw hook (the
// renderer plugs in there for screenshots).
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine.h"

namespace plat {

class HeadlessBackend : public Backend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void pollInput(Input& input) override;
    void draw(Scene& scene) override;
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    bool freeRunning() const override { return true; }

    void setScreenSize(int w, int h);
    // A touch for the next frame at a screen position (pixels, origin bottom-left)...
    void touch(TouchPhase phase, Vec2 screen);
    // ...or at a world position, mapped through the main camera when the frame polls.
    void touchWorld(TouchPhase phase, Vec3 world);
    // The accelerometer for the next frame only; otherwise it rests at (0, -1, 0).
    void setAcceleration(Vec3 g);
    void sendFocus(bool focused);
    void sendQuit();

    std::function<void(Scene&)> drawHook;
    long long framesDrawn() const { return framesDrawn_; }

private:
    struct ScriptedTouch {
        TouchPhase phase;
        Vec3 at;
        bool world;
    };
    int width_ = 540, height_ = 960;
    std::vector<ScriptedTouch> touches_;
    std::optional<Vec3> acceleration_;
    std::vector<bool> focus_;
    bool quit_ = false;
    long long framesDrawn_ = 0;
};

}  // namespace plat
