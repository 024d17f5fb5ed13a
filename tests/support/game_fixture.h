#pragma once
// The real game scene in a headless engine, for scene-level tests: its own
// temporary folder (preferences file and device data), a seed, a platform,
// frames of 1/60 s, touches at world positions, objects by name and the
// controller.
//
//   GameHarness game({.seed = 7, .prefs = [](plat::Preferences& p) { p.setInt("Dinheiro", 90); }});
//   game.seconds(1.5);                      // the first piece is waiting
//   game.drop(0.f);                         // hold and release over column 3
//   ASSERT_TRUE(game.runUntilState(Estado::Jogando, 5));
//   EXPECT_EQ(game.pieces().size(), 1u);
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/identity.h"
#include "app/screenshot.h"
#include "app/scene_lookup.h"
#include "core/game_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/fresh_folder.h"
#include "platform/device/headless_device.h"
#include "scene/scene_builder.h"
#include "support/recording_android.h"

namespace vantorel::test {

struct GameSetup {
    unsigned long long seed = 1;
    plat::Platform platform = plat::Platform::Other;
    bool internet = true;
    // Writes the store before the scene starts (it is saved to the file).
    std::function<void(plat::Preferences&)> prefs{};
    // Runs after the store is written, just before the game loads it.
    std::function<void(const std::string& prefsPath)> beforeStart{};
    std::string ads = "fill";  // simulated adverts: fill, nofill or fail-show
    double adsDelay = 1.0, adsWatch = 5.0;
    std::string adsEvents = "closed-with-earned";  // or earned-then-closed
    std::optional<double> adsCloseAfter{};
    // A time server that never answers, so tests stay off the network and
    // `liberado` stays false unless a test sets it.
    std::string ntpServer = "127.0.0.1:9";
};

class GameHarness {
public:
    static constexpr float kFrame = plat::HeadlessBackend::kFrameSeconds;

    explicit GameHarness(GameSetup setup = {}) : folder_(freshFolder()) {
        if (folder_.empty()) throw std::runtime_error("the game fixture could not make its temporary folder");
        app::Options o;
        o.headless = true;
        o.prefsPath = (folder_ / "prefs.json").string();
        o.seed = setup.seed;
        o.platform = setup.platform;
        o.internet = setup.internet;
        o.ads = setup.ads;
        o.adsDelay = setup.adsDelay;
        o.adsWatch = setup.adsWatch;
        o.adsEvents = setup.adsEvents;
        o.adsCloseAfter = setup.adsCloseAfter;
        o.ntpServer = setup.ntpServer;
        if (setup.prefs) {
            plat::Preferences p(o.prefsPath);
            setup.prefs(p);
            p.save();
        }
        if (setup.beforeStart) setup.beforeStart(o.prefsPath);
        auto backend = std::make_unique<plat::HeadlessBackend>();
        auto device = std::make_unique<plat::HeadlessDevice>((folder_ / "data").string(), setup.platform, app::kIdentity);
        device->setInternetReachable(setup.internet);
        device->setCaptureHook(app::offscreenCapture(*backend));
        const plat::RecordingAndroid fakes = plat::recordAndroid(*device);
        android_ = &fakes.bridge;
        permissions_ = &fakes.permissions;
        backend_ = backend.get();
        device_ = device.get();
        session_ = std::make_unique<app::GameSession>(
            app::SessionParts{std::move(backend), std::move(device), nullptr, nullptr, false, nullptr}, o);
    }
    ~GameHarness() {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    plat::Engine& engine() { return session_->engine(); }
    plat::Scene& scene() { return engine().scene(); }
    plat::Preferences& prefs() { return engine().prefs(); }
    plat::HeadlessBackend& backend() { return *backend_; }
    plat::HeadlessDevice& device() { return *device_; }
    // What the game hands to Android, and the permission dialog it meets there.
    plat::RecordingAndroidBridge& android() { return *android_; }
    plat::RecordingPermissions& permissions() { return *permissions_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::string prefsPath() const { return (folder_ / "prefs.json").string(); }

    // The controller of the current scene (a fresh one after a reload).
    GameControllerClassicMode& gc() {
        GameControllerClassicMode* c = conteudo::controlador(scene());
        if (!c) throw std::runtime_error("the scene has no GameController");
        return *c;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(kFrame);
    }
    // Whole frames of 1/60 s covering `s` seconds.
    void seconds(double s) { frames(int(s / kFrame + 0.5)); }
    // Frame by frame until `done` holds; false after `maxSeconds` without it.
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0, n = int(maxSeconds / kFrame + 0.5); i < n; ++i) {
            if (done()) return true;
            engine().frame(kFrame);
        }
        return done();
    }
    bool runUntilState(Estado e, double maxSeconds) {
        return runUntil([&] { return gc().EstadoAtual == e; }, maxSeconds);
    }

    // An object by name, hidden ones included (active ones first).
    plat::ObjRef find(const std::string& name) { return app::findByName(scene(), name); }
    // The pieces in the field, in child order.
    std::vector<plat::ObjRef> pieces() {
        plat::GameObject* p = gc().pecas.get();
        return p ? p->children() : std::vector<plat::ObjRef>{};
    }

    // Touches at world positions; each is delivered in the next frame and
    // this runs that frame.
    void touchDown(float x, float y) { touch(plat::TouchPhase::Began, x, y); }
    void touchMove(float x, float y) { touch(plat::TouchPhase::Moved, x, y); }
    void touchUp(float x, float y) { touch(plat::TouchPhase::Ended, x, y); }
    // Press and release at one point: two frames.
    void tapAt(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }
    // A tap on the centre of the named object's collider; false when there is no such object.
    bool tap(const std::string& name) {
        std::optional<plat::Vec3> c = app::touchCentre(scene(), name);
        if (!c) return false;
        tapAt(c->x, c->y);
        return true;
    }
    // Hold over a column at x (inside the touch area) and release: a launch.
    void drop(float x, float y = 0.f) { tapAt(x, y); }
    // The accelerometer (in g) for the next frame, which this runs.
    void shake(plat::Vec3 g) {
        backend().setAcceleration(g);
        frames(1);
    }

private:
    static std::filesystem::path freshFolder() { return plat::makeFreshFolder("vantorel-game-"); }
    void touch(plat::TouchPhase phase, float x, float y) {
        backend().touch(phase, engine().worldToScreen({x, y, 0}));
        frames(1);
    }

    std::filesystem::path folder_;
    plat::HeadlessBackend* backend_ = nullptr;
    plat::HeadlessDevice* device_ = nullptr;
    plat::RecordingAndroidBridge* android_ = nullptr;
    plat::RecordingPermissions* permissions_ = nullptr;
    std::unique_ptr<app::GameSession> session_;
};

// GoogleTest fixture: `start()` (or the first use of `game()`) builds the game.
class GameTest : public ::testing::Test {
protected:
    GameHarness& start(GameSetup setup = {}) {
        game_.reset();
        game_ = std::make_unique<GameHarness>(std::move(setup));
        return *game_;
    }
    GameHarness& game() { return game_ ? *game_ : start(); }
    GameControllerClassicMode& gc() { return game().gc(); }

private:
    std::unique_ptr<GameHarness> game_;
};

}  // namespace vantorel::test
