#pragma once
// The mobile ads SDK as the game uses it: initialise, banner views and
// rewarded adverts with their events. Events are delivered on the game thread.
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace plat {

class Engine;

struct AdEventArgs {
    std::string message;  // failure text, empty otherwise
};
struct AdReward {
    std::string type;
    double amount = 0;
};

using AdHandler = std::function<void(void* sender, const AdEventArgs&)>;
using RewardHandler = std::function<void(void* sender, const AdReward&)>;

enum class AdPosition { Bottom, Top };

// What the adverts put on the screen, for the scene's stand-in of them.
struct AdScreen {
    bool banner = false;      // a banner is loaded and shown
    bool fullscreen = false;  // a rewarded advert covers the screen
    double rewardIn = 0;      // seconds of watching left before it pays
};

// One advert event as the game received it, for recordings and replays.
struct AdOutcome {
    int object = -1;    // creation order of the banner or rewarded advert; -1: the SDK itself
    std::string event;  // initialized, loaded, failed-to-load, closed, failed-to-show, earned-reward
    std::string text;   // the failure message or the reward type
    double amount = 0;  // the initialisation status or the reward amount
};

class BannerView {
public:
    virtual ~BannerView() = default;
    AdHandler onLoaded, onFailedToLoad;
    virtual void load() = 0;     // empty request
    virtual void destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    RewardHandler onEarnedReward;
    AdHandler onLoaded, onClosed, onFailedToLoad, onFailedToShow;
    virtual void load() = 0;     // empty request
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void initialize(std::function<void(int status)> onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdPosition pos) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
    // Called by the engine once per frame on the game thread, right after
    // the frame's input is read, with the engine's real-time clock, so
    // simulated SDKs can deliver due events and take the touches their
    // full-screen adverts cover.
    virtual void advance(double realTime) { (void)realTime; }
    // Real seconds from the last advance until an event of the SDK's own
    // clock is due (infinity: none), so that a sleeping loop wakes for it.
    // An SDK whose events come from its own threads posts them instead.
    virtual double nextEventIn() const { return std::numeric_limits<double>::infinity(); }
    virtual AdScreen screen() const { return {}; }
    // The engine the SDK hands its events to; set by Engine::setAds.
    virtual void attach(Engine* engine) { engine_ = engine; }

protected:
    Engine* engine() const { return engine_; }  // null until attached

private:
    Engine* engine_ = nullptr;
};

}  // namespace plat
