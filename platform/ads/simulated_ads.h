#pragma once
// An ads SDK that behaves like a real one in test mode: loading takes time,
// adverts may fail to load or to show, a shown rewarded advert covers the
// screen until it is closed and pays only when watched to its end, either
// with its close or, as many real SDKs do, as soon as the video ends. Events
// are handed to the game thread (Engine::post) before any handler runs.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_sdk.h"
#include "platform/math.h"

namespace plat {

struct SimulatedAdsConfig {
    enum class Fill { Fill, NoFill, FailShow };
    // When "earned" comes: right before "closed", or when the video ends.
    enum class Events { ClosedWithEarned, EarnedThenClosed };
    Fill fill = Fill::Fill;
    Events events = Events::ClosedWithEarned;
    double loadDelay = 1.0;     // seconds of real time until loaded / failed
    double watchSeconds = 5.0;  // how long the viewer watches before closing
    double rewardAfter = 5.0;   // an advert pays once watched this long
    // When set, the viewer closes this long after the advert paid instead
    // of after `watchSeconds`.
    std::optional<double> closeAfter{};
    bool autoClose = true;      // false: the player closes it (window)
    bool eventsFromWorker = false;  // deliver through a worker thread hop
};

class SimulatedAdsSdk : public AdsSdk {
public:
    explicit SimulatedAdsSdk(SimulatedAdsConfig config);
    ~SimulatedAdsSdk() override;

    void initialize(std::function<void(int status)> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdPosition pos) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
    void advance(double realTime) override;
    double nextEventIn() const override;
    void attach(Engine* engine) override;
    AdScreen screen() const override;

    // What the screen shows, for the renderer and for tests.
    bool bannerShowing() const;
    bool fullscreenShowing() const;
    double fullscreenWatched() const;  // seconds the shown advert has been up
    void closeFullscreen();            // the viewer's close control
    // The close control: a square in the screen's top-right corner, this
    // share of the shorter screen side. A release there closes the advert.
    static constexpr float kCloseControl = 0.16f;
    const SimulatedAdsConfig& config() const { return config_; }
    std::vector<std::string> log() const;  // "initialize", "banner create <unit>", "rewarded show <unit>", ...

    struct Event;
    struct State;

private:
    bool onCloseControl(Vec2 screen) const;
    double closesAfter() const;  // seconds up after which the viewer closes it
    // The shown advert's moments in seconds up: how long it has been up, when
    // it pays by itself and when it closes itself (never, when nothing is shown).
    struct ShownMoments {
        double watched, paysAt, closesAt;
    };
    ShownMoments shownMoments() const;
    SimulatedAdsConfig config_;
    std::shared_ptr<State> state_;
};

}  // namespace plat
