// The browser build's entry: the game on the web back end, one frame per
// animation frame of the page. By the time main runs the page (web/pre.js)
// has brought the data folder back from IndexedDB, so the settings and the
// game in progress are read as on any other start.
//
// The page's address may ask for a seed (?seed=N) and for the benchmark's
// minute (?bench=S): the built-in player plays S seconds of 60 Hz frames
// from seed 1 and the time of each frame is kept (vantorel_frame_times).
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/state_dump.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/web/web_backend.h"
#include "platform/backend/web/web_device.h"
#include "platform/i18n/translate.h"
#include "platform/log.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // a page in the background for a while is not one long step

class WebHands final : public app::PlayerHands {
public:
    WebHands(plat::WebBackend& backend, plat::Engine& engine) : backend_(backend), engine_(engine) {}
    void touch(plat::TouchPhase phase, plat::Vec3 world) override {
        backend_.injectTouch(phase, engine_.worldToScreen(world));
    }
    void shake() override { backend_.shakePhone(plat::SdlBackend::kJerk); }

private:
    plat::WebBackend& backend_;
    plat::Engine& engine_;
};

struct WebGame {
    std::unique_ptr<app::GameSession> session;
    plat::WebBackend* view = nullptr;
    std::optional<app::Autoplay> autoplay;
    std::unique_ptr<WebHands> hands;
    long long benchFrames = 0;  // frames the benchmark's minute still has
    std::vector<double> frameMs;
    double last = 0;
    long long frames = 0;
    int interval = 1;
};

WebGame* game = nullptr;  // lives as long as the page

EM_JS(double, urlNumber, (const char* name, double def), {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null || v.length == 0 || isNaN(Number(v)) ? def : Number(v);
});

// A text parameter of the page's address ("" when absent), at most `size` - 1 bytes.
EM_JS(void, urlText, (const char* name, char* out, int size), {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    stringToUTF8(v, out, size);
});

// The browser's language comes as LANG (from navigator.languages); the
// address's lang=CODE chooses another, as --lang does on the desktop.
void chooseLanguage() {
    char code[32] = {};
    urlText("lang", code, sizeof code);
    if (code[0]) plat::setLanguage(code);
}

// The page repaints at the display's rate; a lower target frame rate skips repaints.
void pace(int targetFps) {
    const int interval = std::max(1, int(60 / std::max(1, targetFps)));
    if (interval == game->interval) return;
    game->interval = interval;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

void frame() {
    plat::Engine& engine = game->session->engine();
    const double now = emscripten_get_now();
    double dt = game->last > 0 ? std::min((now - game->last) / 1000.0, kLongestFrame) : kFrame;
    game->last = now;
    if (game->benchFrames > 0) dt = kFrame;
    if (game->autoplay) game->autoplay->step(engine, *game->hands);
    game->session->frame(float(dt));
    ++game->frames;
    if (game->benchFrames > 0) {
        game->frameMs.push_back(emscripten_get_now() - now);
        if (--game->benchFrames == 0) game->autoplay.reset();
    }
    pace(engine.time().targetFrameRate);
}

// Hidden pages may be ended without another frame: the quit handlers store the settings now.
void pageHidden() {
    plat::Engine& engine = game->session->engine();
    engine.postQuit();
    game->session->frame(0);
}

}  // namespace

extern "C" {

// The game's state, the same JSON as the headless --state-out.
EMSCRIPTEN_KEEPALIVE const char* vantorel_state() {
    static std::string json;
    json = game ? app::stateJson(game->session->engine()) : "{}";
    return json.c_str();
}

// Where a world point shows on the page, in CSS pixels: "[x, y]".
EMSCRIPTEN_KEEPALIVE const char* vantorel_page_point(float x, float y) {
    static std::string json;
    json = "[0, 0]";
    if (game) {
        const plat::Vec2 p = game->view->toPage(game->session->engine().worldToScreen({x, y, 0}));
        json = "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
    }
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE double vantorel_frames() { return game ? double(game->frames) : 0; }

// The benchmark's frame times in milliseconds, as a JSON array (empty until its minute is over).
EMSCRIPTEN_KEEPALIVE const char* vantorel_frame_times() {
    static std::string json;
    json = "[";
    if (game && game->benchFrames == 0)
        for (size_t i = 0; i < game->frameMs.size(); ++i) json += (i ? "," : "") + std::to_string(game->frameMs[i]);
    json += "]";
    return json.c_str();
}
}

int main() {
    std::string error;
    std::unique_ptr<plat::WebBackend> backend = plat::WebBackend::open(error);
    if (!backend) {
        std::cerr << "vantorel: the page's canvas could not be opened: " << error << "\n";
        return 1;
    }
    auto audio = plat::makeSdlAudioDevice();
    if (!audio) plat::logLine("sound is off: SDL audio could not be opened");
    chooseLanguage();
    app::Options o;
    o.prefsPath = std::string(plat::WebDevice::kDataFolder) + "/prefs.json";
    const double benchSeconds = urlNumber("bench", 0);
    o.seed = benchSeconds > 0 ? 1 : (unsigned long long)urlNumber("seed", emscripten_get_now() + emscripten_random() * 1e9);
    o.autoplay = benchSeconds > 0;

    game = new WebGame;
    plat::WebBackend* view = game->view = backend.get();
    auto device = std::make_unique<plat::WebDevice>();
    device->setCaptureHook([view] { return view->capture(view->engine().scene()); });
    game->session = std::make_unique<app::GameSession>(
        app::SessionParts{std::move(backend), std::move(device), std::move(audio), nullptr}, o);
    plat::Engine& engine = game->session->engine();
    game->view->onPageHide = pageHidden;
    if (o.autoplay) {
        game->autoplay = app::autoplayFor(o);
        game->hands = std::make_unique<WebHands>(*game->view, engine);
        game->benchFrames = (long long)(benchSeconds * 60);
    }
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
