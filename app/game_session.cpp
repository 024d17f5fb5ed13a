/*
 * Builds one run of the game from its parts and the options: preferences, engine, adverts, seed,
 * recorder and scene, in the order the constructor sets them. Adverts and the recorder are wired
 * in before the scene loads, so they are in place from its first moment. After that the caller
 * drives frame, and the destructor closes the recording while the engine still exists.
 */
#include "app/game_session.h"

#include <nlohmann/json.hpp>

#include "app/build_id.h"
#include "platform/ads/recording_ads.h"
#include "platform/i18n/translate.h"
#include "scene/scene_builder.h"
#include "scene/sounds.h"

namespace app {
namespace {

// The options of the run that a person reading the replay file may want;
// the replay itself needs none of them.
std::string described(const Options& o) {
    std::string s = "--ads " + o.ads + " --ads-delay " + std::to_string(o.adsDelay) + " --ads-watch " +
                    std::to_string(o.adsWatch);
    if (o.internet) s += std::string(" --internet ") + (*o.internet ? "yes" : "no");
    if (!o.ntpServer.empty()) s += " --ntp-server " + o.ntpServer;
    if (o.autoplay) s += o.smartPlayer ? " --autoplay smart" : " --autoplay simple";
    if (!o.scriptPath.empty()) s += " --script " + o.scriptPath;
    return s;
}

ReplayHeader header(plat::Engine& engine, const Options& o) {
    ReplayHeader h;
    h.build = buildIdentity();
    h.seed = o.seed;
    h.platform = engine.device().platform();
    h.mode = o.headless ? "headless" : "window";
    h.language = plat::language();
    // Parsing and dumping again puts the preferences in compact form on one line; the false makes
    // bad JSON yield a discarded value instead of an exception.
    h.prefs = nlohmann::json::parse(engine.prefs().toJson(), nullptr, false).dump();
    h.options = described(o);
    return h;
}

}  // namespace

plat::SimulatedAdsConfig adsConfig(const Options& o) {
    plat::SimulatedAdsConfig c;
    // Any name other than nofill and fail-show falls through to Fill.
    c.fill = o.ads == "nofill"      ? plat::SimulatedAdsConfig::Fill::NoFill
             : o.ads == "fail-show" ? plat::SimulatedAdsConfig::Fill::FailShow
                                    : plat::SimulatedAdsConfig::Fill::Fill;
    c.events = o.adsEvents == "earned-then-closed" ? plat::SimulatedAdsConfig::Events::EarnedThenClosed
                                                   : plat::SimulatedAdsConfig::Events::ClosedWithEarned;
    c.loadDelay = o.adsDelay;
    c.watchSeconds = o.adsWatch;
    c.closeAfter = o.adsCloseAfter;
    // Headless, a viewer watches for --ads-watch seconds (or closes --ads-close-after
    // seconds after the reward); in the window the player closes it with its close control.
    c.autoClose = o.headless;
    return c;
}

bool openRecording(const Options& options, std::unique_ptr<Recorder>& out) {
    out.reset();
    if (options.recordPath.empty()) return true;
    out = Recorder::create(options.recordPath);
    return out != nullptr;
}

GameSession::GameSession(SessionParts parts, const Options& options)
    : soundsDue_(parts.soundsLate), recorder_(std::move(parts.recorder)) {
    plat::Preferences prefs = options.prefsPath.empty() ? plat::Preferences() : plat::Preferences(options.prefsPath);
    if (!parts.audio) parts.audio = plat::makeNullAudioDevice();
    engine_ = std::make_unique<plat::Engine>(std::move(parts.backend), std::move(parts.device),
                                             std::move(parts.audio), std::move(prefs));
    std::unique_ptr<plat::AdsSdk> ads =
        parts.ads ? std::move(parts.ads) : std::make_unique<plat::SimulatedAdsSdk>(adsConfig(options));
    // The wrapper goes around whichever adverts were chosen and reports their outcomes through a
    // raw pointer, so recorder_ must stay in place while outcomes can arrive.
    if (recorder_)
        ads = std::make_unique<plat::RecordingAdsSdk>(std::move(ads),
                                                      [r = recorder_.get()](const plat::AdOutcome& o) { r->adSeen(o); });
    engine_->setAds(std::move(ads));
    // Seeded before the scene is built, so that draws made while building it also follow the seed.
    engine_->random().reseed(options.seed);
    const conteudo::AjustesCena ajustes{.servidorNtp = options.ntpServer, .consultarHorario = parts.timeCheck};
    if (recorder_) recorder_->start(*engine_, header(*engine_, options));
    // The settings are captured by copy because the builder outlives this constructor and runs
    // again when the scene is reloaded.
    engine_->setSceneBuilder([ajustes](plat::Engine& engine) { conteudo::construir(engine, ajustes); });
    engine_->loadScene();
    if (!parts.soundsLate) conteudo::esperarSons();
}

// The first frame is drawn before the sounds' synthesis takes a core.
void GameSession::frame(float seconds, float rested) {
    engine_->frame(seconds, rested);
    if (!soundsDue_) return;
    // Cleared on first use, so the sounds are started once, however many frames follow.
    soundsDue_ = false;
    conteudo::comecarSons();
}

GameSession::~GameSession() {
    // Members are destroyed after this body, so engine_ is still alive when the recording ends.
    if (recorder_) recorder_->end();
    recorder_.reset();
}

}  // namespace app
