/*
 * Runs the game frame by frame: real seconds become game time, posted work reaches the game
 * thread, and the scene is stepped, drawn and, when asked, rebuilt. The state sits in one Impl
 * behind the Engine methods. Other threads hand over tasks and events through queues under
 * postMutex, which the next input step empties. Behaviours may destroy or deactivate objects
 * during a walk over the scene, so the walks look objects up again by reference instead of keeping
 * pointers. Before it sleeps, a loop can ask nextDeadline how long nothing will be due, then pass
 * the time slept to frame.
 */
#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/log.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/behaviour_walk.h"
#include "platform/scene/render_components.h"

namespace plat {

namespace {

// A walk's step that calls f on a behaviour passing `want`; one that
// destroys or deactivates its object ends the object's turn.
template <class Want, class F>
auto calling(const Scene& scene, Want want, F f) {
    return [&scene, want, f](ObjRef owner, Behaviour& b) {
        if (!want(b)) return true;
        f(b);
        // f may have ended the object, so it is looked up anew by its reference and b is not
        // touched after the call.
        const GameObject* o = scene.resolve(owner);
        return o && o->activeInHierarchy();
    };
}

template <class Want, class F>
void eachBehaviour(const Scene& scene, Want want, F f) {
    eachBehaviourInOrder(scene, calling(scene, want, f));
}

// Calls f on every component of type C of every active object, in scene
// order; an object's activity is judged once, before its first one.
template <class C, class F>
void eachComponent(Scene& scene, F f) {
    ObjRef current;
    bool active = false;
    // The list is taken before the first call; f may change the scene meanwhile, so each entry is
    // resolved again and its index checked against the components the object has now.
    const Scene::Snapshot<Scene::Held> held = scene.componentsPassing(holds<C>);
    for (const Scene::Held& h : *held) {
        GameObject* o = scene.resolve(h.object);
        if (!(h.object == current)) {
            current = h.object;
            active = o && o->activeInHierarchy();
        }
        if (active && o && h.index < o->components().size()) f(static_cast<C&>(*o->components()[h.index]));
    }
}

bool isEnabled(const Behaviour& b) { return b.enabled; }
}  // namespace

struct Engine::Impl {
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Device> device;
    std::unique_ptr<AudioDevice> audio;
    Preferences prefs;
    std::unique_ptr<AdsSdk> ads;
    Physics physics;
    Scene scene;  // after physics: its components are torn down first
    Time time;
    Input input;
    Random random;
    RealIo realIo;
    ObjRef mainCamera;
    std::function<void(Engine&)> builder;
    bool reloadPending = false;
    long long reloadCount = 0;
    bool quitRequested = false;
    bool cameraWarned = false;
    std::mutex postMutex;
    // Set with the lock whenever a task or event is posted: most frames
    // find nothing and take no lock.
    std::atomic<bool> posted{false};
    std::vector<std::function<void()>> tasks;
    std::vector<AppEvent> events;
    FrameTap* tap = nullptr;
    BehaviourRoster starting, stepping;  // the behaviours not started yet, those with a frame step

    void inputStep();
    void deliver(const AppEvent& e);
    void reload(Engine& engine);
    const Camera* camera();
};

Engine::Engine(std::unique_ptr<Backend> backend, std::unique_ptr<Device> device, std::unique_ptr<AudioDevice> audio,
               Preferences prefs)
    : impl_(std::make_unique<Impl>()) {
    impl_->backend = std::move(backend);
    impl_->device = std::move(device);
    impl_->audio = std::move(audio);
    impl_->prefs = std::move(prefs);
    impl_->scene.attach(*this, impl_->physics);
    if (impl_->backend) impl_->backend->attach(this);
    // A routine waiting on a worker's result resumes at the next frame, so
    // a loop asleep is woken for it rather than looking now and then.
    impl_->realIo.onEnd([this] { post([] {}); });
}

Engine::~Engine() {
    impl_->realIo.onEnd({});  // workers may end their operations long after the engine
    impl_->scene.clear();     // components may still call into the engine while they go
}

Engine& Backend::engine() const {
    if (!engine_) {
        logLine("a back end with no engine was asked for its engine");
        std::abort();
    }
    return *engine_;
}

Scene& Engine::scene() { return impl_->scene; }
Physics& Engine::physics() { return impl_->physics; }
Time& Engine::time() { return impl_->time; }
Input& Engine::input() { return impl_->input; }
Preferences& Engine::prefs() { return impl_->prefs; }
Device& Engine::device() { return *impl_->device; }
AudioDevice& Engine::audio() { return *impl_->audio; }
Random& Engine::random() { return impl_->random; }
Backend& Engine::backend() { return *impl_->backend; }
RealIo::Operation Engine::beginRealIo() { return impl_->realIo.begin(impl_->time.realTime); }
AdsSdk* Engine::ads() { return impl_->ads.get(); }
void Engine::setAds(std::unique_ptr<AdsSdk> ads) {
    impl_->ads = std::move(ads);
    if (impl_->ads) impl_->ads->attach(this);
}
void Engine::setFrameTap(FrameTap* tap) { impl_->tap = tap; }
bool Engine::outsideAnswer(std::string_view source, bool answer) {
    return impl_->tap ? impl_->tap->onOutsideAnswer(source, answer) : answer;
}
std::unique_ptr<Backend> Engine::swapBackend(std::unique_ptr<Backend> backend) {
    // After the swap the parameter holds the old back end, which is detached and handed back.
    // frame calls the back end without a null check, so a null one must be replaced before the
    // next frame.
    std::swap(impl_->backend, backend);
    if (impl_->backend) impl_->backend->attach(this);
    if (backend) backend->attach(nullptr);
    return backend;
}
std::unique_ptr<AudioDevice> Engine::swapAudio(std::unique_ptr<AudioDevice> audio) {
    std::swap(impl_->audio, audio);
    return audio;
}
ObjRef Engine::mainCamera() const { return impl_->mainCamera; }
void Engine::setMainCamera(ObjRef cam) { impl_->mainCamera = cam; }

void Engine::setSceneBuilder(std::function<void(Engine&)> builder) { impl_->builder = std::move(builder); }

void Engine::loadScene() {
    if (impl_->builder) impl_->builder(*this);
}

void Engine::requestReload() { impl_->reloadPending = true; }
long long Engine::reloadCount() const { return impl_->reloadCount; }

namespace {
// NaN, infinite and negative durations count as 0, so a bad clock reading cannot turn the game's
// clocks back.
float realSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.f; }
}  // namespace

void Engine::frame(float frameSeconds, float restedSeconds) {
    Impl& im = *impl_;
    Time& t = im.time;
    const float rested = realSeconds(restedSeconds);
    // Only the stepped part is capped; the rest was slept with nothing due. With maxDeltaTime 0.1,
    // timeScale 2, a frame of 0.5 s and a rest of 3 s, unscaledDeltaTime is 3.1, deltaTime 6.2 and
    // restedTime 6, so physics simulates 0.2.
    const float stepped = std::min(realSeconds(frameSeconds), t.maxDeltaTime);
    t.steppedRealTime = stepped;
    t.restedRealTime = rested;
    t.unscaledDeltaTime = stepped + rested;
    t.restedTime = rested * std::max(t.timeScale, 0.f);
    t.deltaTime = t.unscaledDeltaTime * std::max(t.timeScale, 0.f);
    t.gameTime += t.deltaTime;
    t.realTime += t.unscaledDeltaTime;
    if (im.backend->freeRunning()) im.realIo.keepPace(t.realTime);
    ++t.frameCount;
    im.scene.routines().setFrame(t.frameCount);

    im.inputStep();
    im.physics.simulate(t.deltaTime - t.restedTime);
    // The roster's own test leaves `enabled` out while the call's asks for it: a disabled
    // behaviour is passed over with `started` still false, and can start in a later frame once
    // enabled.
    im.starting.each(im.scene, 0, [](const Behaviour& b) { return !b.started; },
                     calling(im.scene, [](const Behaviour& b) { return b.enabled && !b.started; }, [](Behaviour& b) {
                         // Marked before the call, so that code run from inside start already sees
                         // it as started.
                         b.started = true;
                         b.start();
                     }));
    // A behaviour started just above is updated in this same frame; one created during these
    // updates is not started yet and waits for the next frame.
    im.stepping.each(im.scene, 0, [](const Behaviour& b) { return b.hasFrameStep(); },
                     calling(im.scene, [](const Behaviour& b) { return b.enabled && b.started && b.hasFrameStep(); },
                             [](Behaviour& b) { b.update(); }));
    im.scene.routines().runRoutinePass(t.deltaTime);
    eachComponent<Animator>(im.scene, [dt = t.deltaTime](Animator& a) {
        if (a.enabled) a.advance(dt);  // which applies the state it ends in
    });
    eachComponent<ParticleEffect>(im.scene, [dt = t.deltaTime](ParticleEffect& p) { p.age += dt; });
    // Audio runs on unscaled time, so it goes on while timeScale is 0.
    im.audio->advance(t.unscaledDeltaTime);
    im.scene.flushDestroys();
    im.backend->draw(im.scene);
    im.scene.routines().runEndOfFramePass();
    if (im.reloadPending) im.reload(*this);
}

float Engine::nextDeadline() {
    {
        std::lock_guard lock(impl_->postMutex);
        if (!impl_->tasks.empty() || !impl_->events.empty()) return 0;
    }
    // The SDK's clock is real time: its events come while the game is paused too.
    const float ads = impl_->ads ? float(impl_->ads->nextEventIn()) : std::numeric_limits<float>::infinity();
    const float wait = impl_->scene.routines().nextWait();
    // Tested before the scale, so a routine due now gets its frame even while timeScale is 0.
    if (wait <= 0 || ads <= 0) return 0;
    const float scale = impl_->time.timeScale;
    // Routine waits are in game seconds: 2 s at timeScale 0.5 are 4 real seconds.
    return std::min(ads, scale > 0 ? wait / scale : std::numeric_limits<float>::infinity());
}

void Engine::Impl::inputStep() {
    input.touches.clear();
    // The back end and the SDK come before the queues are emptied, so what they post here is
    // handled in this frame.
    backend->pollInput(input);
    if (ads) ads->advance(time.realTime);
    std::vector<std::function<void()>> dueTasks;
    std::vector<AppEvent> dueEvents;
    if (posted.load(std::memory_order_acquire)) {
        // Swapped out so that the tasks run without the lock: a task may call post, which takes
        // the same mutex, and what it posts waits for the next frame. The flag is cleared under
        // the lock, so a later post sets it again and is not lost.
        std::lock_guard lock(postMutex);
        dueTasks.swap(tasks);
        dueEvents.swap(events);
        posted.store(false, std::memory_order_relaxed);
    }
    if (tap) tap->onFrameInput(input, dueEvents);
    for (auto& task : dueTasks) task();
    for (const AppEvent& e : dueEvents) deliver(e);
}

void Engine::Impl::deliver(const AppEvent& e) {
    if (e.kind == AppEvent::Kind::Focus) {
        eachBehaviour(scene, isEnabled, [f = e.focused](Behaviour& b) { b.onFocus(f); });
        return;
    }
    eachBehaviour(scene, isEnabled, [](Behaviour& b) { b.onQuit(); });
    // Set after the walk, so on a first quit quitRequested is still false inside onQuit.
    quitRequested = true;
}

void Engine::Impl::reload(Engine& engine) {
    // Cleared first, so a reload asked for by the teardown or the builder stays pending for the
    // end of the next frame.
    reloadPending = false;
    scene.clear();
    physics.clear();
    mainCamera.reset();
    ++reloadCount;
    if (builder) builder(engine);
}

void Engine::postFocus(bool focused) {
    std::lock_guard lock(impl_->postMutex);
    impl_->events.push_back({AppEvent::Kind::Focus, focused});
    impl_->posted.store(true, std::memory_order_release);
    if (impl_->backend) impl_->backend->wake();
}

void Engine::postQuit() {
    std::lock_guard lock(impl_->postMutex);
    impl_->events.push_back({AppEvent::Kind::Quit});
    impl_->posted.store(true, std::memory_order_release);
    if (impl_->backend) impl_->backend->wake();
}

bool Engine::quitRequested() const { return impl_->quitRequested; }

void Engine::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(impl_->postMutex);
    impl_->tasks.push_back(std::move(task));
    impl_->posted.store(true, std::memory_order_release);
    // Called with postMutex held, so a back end's wake must not itself call post, postFocus or
    // postQuit.
    if (impl_->backend) impl_->backend->wake();
}

const Camera* Engine::Impl::camera() {
    const GameObject* cam = mainCamera.get();
    const Camera* c = cam ? cam->getComponent<Camera>() : nullptr;
    if (!c && !cameraWarned) logLine("no main camera: screen and world coordinates are taken as equal");
    cameraWarned = cameraWarned || !c;
    return c;
}

Vec3 Engine::screenToWorld(Vec2 screen) const {
    const Camera* c = impl_->camera();
    if (!c) return {screen.x, screen.y, 0};
    return c->screenToWorld({screen.x, screen.y, 0}, impl_->backend->screenWidth(), impl_->backend->screenHeight());
}

Vec2 Engine::worldToScreen(Vec3 world) const {
    const Camera* c = impl_->camera();
    // Without a camera z is dropped and x, y pass through: (120, 40, 7) gives (120, 40).
    if (!c) return world.xy();
    return c->worldToScreen(world, impl_->backend->screenWidth(), impl_->backend->screenHeight()).xy();
}

}  // namespace plat
