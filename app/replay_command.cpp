/*
 * Plays a recorded run through a GameSession and reports how it ended. runReplayCommand parses the
 * arguments, checks the output paths, reads the record and then takes a Playback through open,
 * play and report, in that order, because session_ is empty until open succeeds. open joins a
 * headless device to a window or a headless backend and attaches the Replayer to the engine; play
 * steps the session with the times the Replayer gives. The exit status is put together from the
 * state of the file, the divergence and failed writes.
 */
#include "app/replay_command.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>

#include "app/build_id.h"
#include "app/command_line.h"
#include "app/desktop_runner.h"
#include "app/game_session.h"
#include "app/identity.h"
#include "app/output_files.h"
#include "app/replayer.h"
#include "app/run_folder.h"
#include "app/screenshot.h"
#include "app/state_dump.h"
#include "core/game_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"
#include "platform/i18n/translate.h"
#include "scene/scene_builder.h"

namespace app {
namespace {

struct ReplayOptions {
    std::string file, stateOut, screenshot;
    bool window = false;
    // Divides the wait before each frame, so 2 plays twice as fast. Without a window there is no
    // wait and it changes nothing.
    double speed = 1;
};

const OptionTable<ReplayOptions>& table() {
    static const OptionTable<ReplayOptions> options{
        {{"--window", [](ReplayOptions& o) { o.window = true; }}},
        {{"--speed",
          [](ReplayOptions& o, std::string_view v) {
              auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.speed);
              // The whole value must be a number: "2x" stops at the x and is refused. The range
              // test also turns away nan and infinity.
              return ec == std::errc() && end == v.data() + v.size() && o.speed > 0 && o.speed <= 1000;
          }},
         {"--state-out",
          [](ReplayOptions& o, std::string_view v) {
              o.stateOut = std::string(v);
              // An empty path is refused here because later it means that no such file was asked
              // for.
              return !v.empty();
          }},
         {"--screenshot",
          [](ReplayOptions& o, std::string_view v) {
              o.screenshot = std::string(v);
              return !v.empty();
          }}},
    };
    return options;
}

// FILE first, then the options; the reason when they do not fit.
std::string parse(int argc, char** argv, ReplayOptions& o) {
    // argv starts after the word "replay", so argv[0] is the file and the options begin at index
    // 1.
    if (argc < 1 || std::string_view(argv[0]).starts_with("-")) return "the replay file comes first";
    o.file = argv[0];
    return readOptions(table(), 1, argc, argv, o);
}

// What the record says before a frame is played.
int tellAboutTheFile(const ReplayFile& f) {
    int status = 0;
    if (f.header.build != buildIdentity()) {
        std::cerr << "vantorel: this replay was recorded by build '" << f.header.build << "'; this is build '"
                  << buildIdentity() << "': it may play out differently\n";
        status = 5;
    }
    if (!f.stoppedAt.empty()) {
        std::cerr << "vantorel: the record stops at " << f.stoppedAt << "; replaying up to frame "
                  << lastWholeFrame(f) << ", the last it holds whole\n";
        // Set after the build check, so an incomplete record from another build gives 4, not 5.
        status = 4;
    }
    return status;
}

class Playback {
public:
    Playback(const ReplayFile& file, const ReplayOptions& o) : folder_(""), replayer_(file), options_(o) {
        // The recorded preferences go into this run's own folder. The temporary stream closes at
        // the end of the statement, so the file is complete before open builds the session.
        std::ofstream(folder_.prefs()) << file.header.prefs << "\n";
        run_.headless = !o.window;
        run_.seed = file.header.seed;
        run_.platform = file.header.platform;
        run_.prefsPath = folder_.prefs();
    }

    // Runs before the members are destroyed, so the session's engine still exists while the
    // replayer lets go.
    ~Playback() { replayer_.detach(); }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // False when the window cannot be opened.
    bool open() {
        auto device = std::make_unique<plat::HeadlessDevice>(folder_.data(), run_.platform, kIdentity);
        std::unique_ptr<plat::Backend> backend;
        if (options_.window) {
            std::unique_ptr<plat::SdlBackend> window = openGameWindow("vantorel");
            if (!window) return false;
            // Moving the unique_ptr into the session does not move the window itself, so this
            // pointer and the one in the capture hook stay good as long as the backend lives.
            plat::SdlBackend* view = window.get();
            window_ = view;
            device->setCaptureHook([view] { return view->capture(view->engine().scene()); });
            backend = std::move(window);
        } else {
            auto headless = std::make_unique<plat::HeadlessBackend>();
            plat::HeadlessBackend* screen = headless.get();
            // Only the headless screen follows the recorded sizes; the window gets no such hook.
            replayer_.onResize([screen](int w, int h) { screen->setScreenSize(w, h); });
            device->setCaptureHook(offscreenCapture(*headless));
            backend = std::move(headless);
        }
        session_.emplace(SessionParts{std::move(backend), std::move(device), nullptr, replayer_.ads(), false, nullptr, false},
                         run_);
        replayer_.attach(session_->engine());
        return true;
    }

    // In the window each frame waits for its time, its recorded length over
    // the speed; every frame runs, but one is drawn only when the display
    // could have shown it since the last drawing ended, so a fast replay
    // keeps its pace even where drawing is slow.
    void play() {
        using Clock = std::chrono::steady_clock;
        constexpr auto kShown = std::chrono::microseconds(12500);  // under a 60 Hz display's frame
        auto due = Clock::now();
        // Set back by kShown so that the first frame is drawn.
        auto drawn = due - kShown;
        for (long long f = 1; f <= replayer_.lastFrame() && !replayer_.stoppedByViewer(); ++f) {
            const float dt = replayer_.frameSeconds(f), rested = replayer_.restedSeconds(f);
            if (window_) {
                // due grows from its last value, not from the present, so a slow frame is caught
                // up instead of delaying all that follow. At speed 2 a frame of 1/60 s adds about
                // 8.3 ms: less than kShown, so with quick drawing about every second frame is
                // shown.
                due += std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>((double(dt) + rested) / options_.speed));
                std::this_thread::sleep_until(due);
                // The last frame is drawn whatever the timing, so the window ends on the final
                // picture.
                window_->setDrawing(Clock::now() - drawn >= kShown || f == replayer_.lastFrame());
            }
            session_->frame(dt, rested);
            if (window_ && window_->drawing()) drawn = Clock::now();
        }
        if (window_) window_->setDrawing(true);
        if (!replayer_.stoppedByViewer()) replayer_.finish();
    }

    int report() {
        plat::Engine& engine = session_->engine();
        const GameControllerClassicMode* gc = conteudo::controlador(engine.scene());
        // The first game is not a reload, so two reloads print 3 games. Without a controller in
        // the scene the score is 0.
        std::printf("score %d\ngames %lld\nstate %s\n", gc ? gc->pontuacao : 0, engine.reloadCount() + 1,
                    hashText(stateHash(engine)).c_str());
        // Flushed before the messages on standard error, so the results come first when both
        // streams share a terminal.
        std::fflush(stdout);
        int status = 0;
        if (replayer_.stoppedByViewer()) std::cerr << "vantorel: the replay was closed before its end\n";
        if (const auto& d = replayer_.divergence()) {
            std::cerr << "vantorel: the replay parts from its record at frame " << d->frame << ": " << d->what << "\n";
            status = 3;
        }
        // A failed write gives 1 only when nothing else went wrong; a divergence keeps its 3.
        if (!options_.stateOut.empty() && !writeState(engine, options_.stateOut)) status = status ? status : 1;
        if (!options_.screenshot.empty()) {
            const bool ok = options_.window ? writePng(engine.device(), engine.device().captureScreen(), options_.screenshot)
                                            : writeScreenshot(engine, options_.screenshot);
            if (!ok) status = status ? status : 1;
        }
        return status;
    }

private:
    // Members are destroyed in reverse order: session_ must stay below folder_ and replayer_,
    // whose paths and adverts it was given.
    RunFolder folder_;
    Replayer replayer_;
    ReplayOptions options_;
    Options run_;
    std::optional<GameSession> session_;
    plat::SdlBackend* window_ = nullptr;  // the session's, when replaying in the window
};

}  // namespace

int runReplayCommand(int argc, char** argv) {
    ReplayOptions options;
    if (const std::string error = parse(argc, argv, options); !error.empty()) {
        std::cerr << "vantorel: " << error
                  << "\nusage: vantorel replay FILE [--window] [--speed X] [--state-out F] [--screenshot F]\n";
        return 2;
    }
    const ReplayOptions* o = &options;
    if (const std::string refused = refusedOutputs({{"--state-out", o->stateOut}, {"--screenshot", o->screenshot}},
                                                   {{"the replay file", o->file}});
        !refused.empty()) {
        std::cerr << "vantorel: " << refused << "\n";
        return 1;
    }
    const ParsedReplay parsed = readReplay(o->file);
    if (!parsed.file) {
        std::cerr << "vantorel: " << parsed.error << "\n";
        return 2;
    }
    const int fileStatus = tellAboutTheFile(*parsed.file);
    // Set before open, so the session is built with the recorded language already in force.
    plat::setLanguage(parsed.file->header.language);
    Playback playback(*parsed.file, *o);
    if (!playback.open()) return 1;
    playback.play();
    const int status = playback.report();
    // A failed write or a divergence outranks what the file said. A record from another build that
    // parts gives 3; one that plays through gives 5.
    if (status == 1 || status == 3) return status;
    return fileStatus ? fileStatus : status;
}

}  // namespace app
