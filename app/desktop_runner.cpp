/*
 * Runs the game in a window at the pace the window sets. runDesktop reads the script and opens the
 * recording before any window appears, then builds a session from the window, device and audio and
 * hands it to play. There each turn of the loop waits on the window, feeds script input, lets
 * automatic play act and advances one frame. The session must be gone before SDL is shut down, and
 * the requested outputs are written before the closing quit.
 */
#include "app/desktop_runner.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>

#include "app/autoplay.h"
#include "app/autoplay_hands.h"
#include "app/game_session.h"
#include "app/identity.h"
#include "app/scene_lookup.h"
#include "app/screenshot.h"
#include "app/script_player.h"
#include "app/state_dump.h"
#include "core/game_controller.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/device/desktop_device.h"
#include "platform/i18n/translate.h"
#include "platform/render/text.h"
#include "scene/scene_builder.h"

namespace app {
namespace {

constexpr double kAfterScript = 5.0;  // like headless runs: a script ends 5 s after its last event

// An empty variable counts as unset, so DISPLAY= alone still reports no display.
bool displaySet() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

void noDisplay(const std::string& program, const std::string& why) {
    const std::string demo = program + " --headless --autoplay --seconds 60 --screenshot shot.png";
    std::cerr << "vantorel: "
              << plat::trf("no display to open the window on (%s); the headless demo runs without one: %s", why.c_str(),
                           demo.c_str())
              << "\n";
}

// No --script gives an empty script, which is not a failure; nullopt means loading failed and the
// reason has already been printed.
std::optional<Script> readScript(const Options& o) {
    if (o.scriptPath.empty()) return Script{};
    ParsedScript parsed = loadScript(o.scriptPath);
    if (!parsed.script) std::cerr << "vantorel: " << parsed.error << "\n";
    return parsed.script;
}

// Scripts drive the window through a headless back end used as a recorder:
// the script player fills it, and each frame its touches and accelerometer
// are handed on to the window (focus and quit go straight to the engine).
class ScriptFeed {
public:
    // Members are set in declaration order: end_ reads the script before player_ takes it by move,
    // and recorder_ exists before player_ is given it. Reordering the fields would break both.
    ScriptFeed(Script script, plat::Engine& engine)
        : end_(script.endTime()), player_(std::move(script), recorder_, engine) {}
    bool pending(double time) const { return time <= end_; }
    void feed(double time, plat::SdlBackend& window) {
        player_.feed(time);
        plat::Input due;
        recorder_.pollInput(due);
        for (const plat::Touch& t : due.touches) window.injectTouch(t.phase, t.position);
        // An acceleration of (0, -1, 0) is passed over as no shake; any other value goes to the
        // window.
        if (!(due.acceleration == plat::Vec3{0, -1, 0})) window.shakePhone(due.acceleration);
    }

private:
    double end_;
    plat::HeadlessBackend recorder_;
    ScriptPlayer player_;
};

// Escape taps the pause button, or the resume button while paused.
std::optional<plat::Vec3> pauseTap(const plat::Scene& scene) {
    const GameControllerClassicMode* gc = conteudo::controlador(scene);
    if (!gc) return std::nullopt;
    return touchCentre(scene, gc->EstadoAtual == Estado::Pausado ? "botaoPlay" : "botaoPause");
}

// --seconds wins over everything. Otherwise a script sets the length, so one whose last event is
// at 12 s runs 12 + 5 = 17 s, unless automatic play decides the end.
double runLength(const Options& o, const Script& script) {
    if (o.seconds) return *o.seconds;
    if (!o.scriptPath.empty() && !autoplayEndsRun(o)) return script.endTime() + kAfterScript;
    return std::numeric_limits<double>::infinity();  // until the window closes
}

// A failed write sets the status to 1 but does not stop the other output from being tried.
int finish(plat::Engine& engine, const Options& o) {
    int status = 0;
    if (!o.stateOut.empty() && !writeState(engine, o.stateOut)) status = 1;
    if (!o.screenshot.empty() && !writePng(engine.device(), engine.device().captureScreen(), o.screenshot)) status = 1;
    return status;
}

std::unique_ptr<plat::DesktopDevice> makeDevice(plat::SdlBackend& window) {
    auto device = std::make_unique<plat::DesktopDevice>(kIdentity);
    device->setCaptureHook([&window] { return window.capture(window.engine().scene()); });
    return device;
}

int play(GameSession& session, plat::SdlBackend& window, Script script, const Options& o) {
    plat::Engine& engine = session.engine();
    engine.time().refreshRate = window.displayRefreshRate();
    window.escapeTap = [&engine] { return pauseTap(engine.scene()); };
    const double length = runLength(o, script);
    ScriptFeed scriptFeed(std::move(script), engine);
    std::optional<Autoplay> autoplay = autoplayFor(o);
    WindowHands hands(window, engine);
    for (double elapsed = 0; elapsed < length && !engine.quitRequested();) {
        // Scripts and automatic play act on their own clock: they keep the idle tick.
        const bool driven = autoplay || scriptFeed.pending(elapsed);
        // The second argument is 0 while something drives the game, otherwise the time left in the
        // run, which is infinite without a limit.
        const auto paced = window.pace(engine.time().targetFrameRate, driven ? 0.0 : length - elapsed);
        scriptFeed.feed(elapsed, window);
        if (autoplay) autoplay->step(engine, hands);
        session.frame(float(paced.frame), float(paced.rested));
        elapsed += paced.frame + paced.rested;
        if (autoplay && autoplay->done()) break;
    }
    // Written before the quit below, so the state and picture are those of the last played frame.
    const int status = finish(engine, o);
    if (!engine.quitRequested()) {  // the quit handlers store the settings, as when the window closes
        engine.postQuit();
        // A zero-length frame lets the engine handle the posted quit without adding time to the
        // run.
        session.frame(0);
    }
    return status;
}

}  // namespace

std::unique_ptr<plat::SdlBackend> openGameWindow(const std::string& program) {
    if (!displaySet()) {
        noDisplay(program, plat::tr("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        return nullptr;
    }
    if (plat::render::findFont(true).empty()) {
        std::cerr << "vantorel: " << plat::render::missingFontMessage() << "\n";
        return nullptr;
    }
    std::string error;
    std::unique_ptr<plat::SdlBackend> window = plat::SdlBackend::open("Vantorel", error);
    if (!window) noDisplay(program, error);
    return window;
}

int runDesktop(const Options& options) {
    std::optional<Script> script = readScript(options);
    if (!script) return 2;
    std::unique_ptr<Recorder> recorder;
    if (!openRecording(options, recorder)) return 1;
    std::unique_ptr<plat::SdlBackend> window = openGameWindow(options.program);
    if (!window) return 1;
    // The session takes ownership of the window below; this reference stays valid because the
    // object itself does not move, and holds only until the session ends.
    plat::SdlBackend& view = *window;
    auto device = makeDevice(view);
    auto audio = plat::openSdlAudioInBackground();
    Options o = options;
    if (o.prefsPath.empty()) o.prefsPath = device->persistentDataPath() + "/prefs.json";
    int status = 0;
    {
        // The inner scope destroys the session, and with it the window and audio, while SDL is
        // still running.
        GameSession session({std::move(window), std::move(device), std::move(audio), nullptr, true, std::move(recorder)},
                            o);
        status = play(session, view, std::move(*script), o);
    }
    plat::SdlBackend::shutDownSdl();
    return status;
}

}  // namespace app
