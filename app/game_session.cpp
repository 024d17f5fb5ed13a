#include "app/game_session.h"

#include "scene/scene_builder.h"
#include "scene/sounds.h"

namespace app {

plat::SimulatedAdsConfig adsConfig(const Options& o) {
    plat::SimulatedAdsConfig c;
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

GameSession::GameSession(SessionParts parts, const Options& options) {
    plat::Preferences prefs = options.prefsPath.empty() ? plat::Preferences() : plat::Preferences(options.prefsPath);
    if (!parts.audio) parts.audio = plat::makeNullAudioDevice();
    engine_ = std::make_unique<plat::Engine>(std::move(parts.backend), std::move(parts.device),
                                             std::move(parts.audio), std::move(prefs));
    engine_->setAds(parts.ads ? std::move(parts.ads) : std::make_unique<plat::SimulatedAdsSdk>(adsConfig(options)));
    engine_->random().reseed(options.seed);
    cena::definirAjustes({.servidorNtp = options.ntpServer});
    engine_->setSceneBuilder(cena::construir);
    engine_->loadScene();
    if (!parts.soundsLate) cena::esperarSons();
}

}  // namespace app
