#pragma once
// The engine: scene, physics, time, input, preferences, device, audio and
// random draws, and the frame loop that ties them together.
//
// One frame, in this order: input; physics steps for the elapsed game time;
// start-ups of behaviours created since the last frame; frame steps of all
// behaviours in scene order; routines whose wait has ended; animators
// advance; deferred destroys; drawing; end-of-frame routine waits; a pending
// scene reload.
#include <functional>
#include <memory>

#include "platform/ads/ads_sdk.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/input/frame_tap.h"
#include "platform/input/input.h"
#include "platform/net/real_io.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preferences.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/time.h"

namespace plat {

class Engine;

// What a back end provides to the loop.
class Backend {
public:
    virtual ~Backend() = default;
    // The engine that runs on this back end; set by that engine.
    void attach(Engine* engine) { engine_ = engine; }
    // Fills this frame's touches and accelerometer, and queues focus/quit.
    virtual void pollInput(Input& input) = 0;
    // Draws the scene (after the destroy point).
    virtual void draw(Scene& scene) = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // A back end whose frames come as fast as they are asked for (headless)
    // rather than at the wall clock's pace: its clock keeps step with the
    // real operations of the network (RealIo).
    virtual bool freeRunning() const { return false; }
    // Ends a wait for input early (from any thread): something was posted.
    virtual void wake() {}

    Engine& engine() const;  // logs and stops the process when none runs on it

private:
    Engine* engine_ = nullptr;
};

class Engine {
public:
    Engine(std::unique_ptr<Backend> backend, std::unique_ptr<Device> device,
           std::unique_ptr<AudioDevice> audio, Preferences prefs);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene();
    Physics& physics();
    Time& time();
    Input& input();
    Preferences& prefs();
    Device& device();
    AudioDevice& audio();
    Random& random();
    Backend& backend();
    // A real operation of the network beginning now; see RealIo.
    RealIo::Operation beginRealIo();
    AdsSdk* ads();                          // null until a back end sets one
    void setAds(std::unique_ptr<AdsSdk> ads);
    // Sees (and may replace) every frame's input; null: none. Not owned.
    void setFrameTap(FrameTap* tap);
    // What the game gets for an answer from outside its clock: the tap's
    // word on it, when there is a tap.
    bool outsideAnswer(std::string_view source, bool answer);
    // Puts another back end or audio device in place, returning the old one
    // (a forked copy of the game must not draw into its parent's window).
    std::unique_ptr<Backend> swapBackend(std::unique_ptr<Backend> backend);
    std::unique_ptr<AudioDevice> swapAudio(std::unique_ptr<AudioDevice> audio);
    ObjRef mainCamera() const;
    void setMainCamera(ObjRef cam);

    // The scene builder runs at load and at every reload.
    void setSceneBuilder(std::function<void(Engine&)> builder);
    void loadScene();          // builds the scene now (start-ups run on the first frame)
    void requestReload();      // asynchronous: at the end of the current frame
    long long reloadCount() const;

    // One frame of `frameSeconds` real time, after `restedSeconds` of real
    // time slept through with nothing due (see nextDeadline).
    void frame(float frameSeconds, float restedSeconds = 0);
    // Real seconds until the game needs its next frame, input aside: 0 when
    // a routine waits for a frame or for a condition that holds, or a task
    // is posted; else the first routine wait (none while the game's time
    // stands still) or the ads SDK's next event, whichever comes first;
    // infinity when there is neither. A condition that does not hold adds
    // no deadline: it is made true by a frame, or by a thread that wakes the
    // loop (post, or the end of a RealIo operation, which posts). What
    // moves on screen the back end sees itself, by what it draws.
    float nextDeadline();

    // Application events, delivered to every behaviour at the next frame's input step.
    void postFocus(bool focused);
    void postQuit();           // behaviours' onQuit runs, then quitRequested() is true
    bool quitRequested() const;

    // Runs on the game thread at the next frame's input step (from any thread).
    void post(std::function<void()> task);

    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
