/*
 * Steps the game through fixed frames with no waiting between them. runHeadless loads the script,
 * opens the recording, builds a session and loops: script input first, then automatic play, then
 * the frame, so input is in place before the frame it is due in. Outputs are written after the
 * loop, and a closing quit follows.
 */
#include "app/headless_runner.h"

#include <climits>
#include <cmath>
#include <iostream>

#include "app/autoplay_hands.h"
#include "app/game_session.h"
#include "app/identity.h"
#include "app/run_folder.h"
#include "app/screenshot.h"
#include "app/script_player.h"
#include "app/state_dump.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"

namespace app {
namespace {

constexpr double kFrame = plat::HeadlessBackend::kFrameSeconds;
constexpr double kDepoisDoRoteiro = 5.0;  // seconds run after the script's last event

// Rounds rather than truncates, so a quotient just below a whole number loses no frame: --seconds
// 2 gives 2 / (1/60) = 120 frames.
long long frameCount(const Options& o, const Script& script) {
    const double seconds = o.seconds ? *o.seconds : script.endTime() + kDepoisDoRoteiro;
    return std::llround(seconds / kFrame);
}

// Ends the run like an application closing: the quit handlers store the
// settings.
void quit(GameSession& s, plat::HeadlessBackend& backend) {
    // A run that already quit gets no second quit.
    if (s.engine().quitRequested()) return;
    backend.sendQuit();
    s.frame(float(kFrame));
}

int finish(GameSession& s, const Options& o) {
    int status = 0;
    if (!o.stateOut.empty() && !writeState(s.engine(), o.stateOut)) status = 1;
    if (!o.screenshot.empty() && !writeScreenshot(s.engine(), o.screenshot)) status = 1;
    return status;
}

}  // namespace

int runHeadless(const Options& options) {
    Script script;
    if (!options.scriptPath.empty()) {
        ParsedScript parsed = loadScript(options.scriptPath);
        if (!parsed.script) {
            std::cerr << "vantorel: " << parsed.error << "\n";
            return 2;
        }
        script = std::move(*parsed.script);
    }
    std::unique_ptr<Recorder> recorder;
    if (!openRecording(options, recorder)) return 1;
    // Declared before the session, so it is destroyed later and outlives the session that uses its
    // paths.
    RunFolder folder(options.prefsPath);
    Options o = options;
    o.prefsPath = folder.prefs();

    auto backend = std::make_unique<plat::HeadlessBackend>();
    auto device = std::make_unique<plat::HeadlessDevice>(folder.data(), o.platform, kIdentity);
    if (o.internet) device->setInternetReachable(*o.internet);
    device->setCaptureHook(offscreenCapture(*backend));
    // Kept because the session takes the backend by move; the object stays where it is, so the
    // reference holds.
    plat::HeadlessBackend& input = *backend;
    GameSession session({std::move(backend), std::move(device), nullptr, nullptr, false, std::move(recorder)}, o);

    const long long frames = autoplayEndsRun(o) ? LLONG_MAX : frameCount(o, script);
    ScriptPlayer player(std::move(script), input, session.engine());
    std::optional<Autoplay> autoplay = autoplayFor(o);
    HeadlessHands hands(input);
    for (long long f = 0; f < frames && !session.engine().quitRequested() && !(autoplay && autoplay->done()); ++f) {
        // The time is computed from the frame number, not summed, so rounding errors do not pile
        // up over a long run.
        player.feed(double(f) * kFrame);
        if (autoplay) autoplay->step(session.engine(), hands);
        session.frame(float(kFrame));
    }
    // The state is the game's after exactly the frames asked for.
    const int status = finish(session, o);
    quit(session, input);
    return status;
}

}  // namespace app
