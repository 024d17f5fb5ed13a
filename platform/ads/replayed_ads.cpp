/*
 * Plays a queue of recorded advert events back to the game. createBanner() and createRewarded()
 * hand out inert adverts and note them in creation order; advance() takes the events that have
 * come due by the engine's frame count and gives them to deliver(), which finds the advert by its
 * number, updates what screen() reports and posts the game's handler to the engine. An engine must
 * be attached before advance() runs.
 */
#include "platform/ads/replayed_ads.h"

#include <algorithm>

#include "platform/engine.h"

namespace plat {
namespace {

class ReplayedBanner final : public BannerView {
public:
    void load() override {}
    void destroy() override { showing = false; }
    bool showing = false;
};

class ReplayedRewarded final : public RewardedAd {
public:
    explicit ReplayedRewarded(std::shared_ptr<bool> fullscreen) : fullscreen_(std::move(fullscreen)) {}
    void load() override {}
    bool isLoaded() const override { return loaded; }
    // Only a loaded advert takes the screen, and showing uses it up. The flag is shared by the
    // SDK's rewarded adverts, and a later close or failure event clears it.
    void show() override {
        *fullscreen_ = loaded;
        loaded = false;
    }
    bool loaded = false;

private:
    std::shared_ptr<bool> fullscreen_;
};

}  // namespace

struct ReplayedAdsSdk::Ads {
    // Weak, so the game alone decides how long an advert lives; an expired entry keeps its slot,
    // or later numbers would shift.
    std::vector<std::weak_ptr<void>> created;  // in creation order
    std::vector<bool> isBanner;
    std::shared_ptr<bool> fullscreen = std::make_shared<bool>(false);
};

ReplayedAdsSdk::ReplayedAdsSdk(std::vector<Due> events, std::function<void(long long, const std::string&)> mismatch)
    : events_(events.begin(), events.end()), mismatch_(std::move(mismatch)), ads_(std::make_shared<Ads>()) {}

void ReplayedAdsSdk::initialize(std::function<void(int status)> onComplete) { initialized_ = std::move(onComplete); }

std::shared_ptr<BannerView> ReplayedAdsSdk::createBanner(const std::string&, AdPosition) {
    auto b = std::make_shared<ReplayedBanner>();
    ads_->created.push_back(b);
    ads_->isBanner.push_back(true);
    return b;
}

std::shared_ptr<RewardedAd> ReplayedAdsSdk::createRewarded(const std::string&) {
    auto r = std::make_shared<ReplayedRewarded>(ads_->fullscreen);
    ads_->created.push_back(r);
    ads_->isBanner.push_back(false);
    return r;
}

void ReplayedAdsSdk::advance(double) {
    const long long frame = engine()->time().frameCount;
    // Only the front is tested, so events must be in frame order: with frames 9 then 4 queued, the
    // second waits until frame 9.
    while (!events_.empty() && events_.front().frame <= frame) {
        deliver(frame, events_.front().outcome);
        events_.pop_front();
    }
}

AdScreen ReplayedAdsSdk::screen() const {
    AdScreen s;
    for (size_t i = 0; i < ads_->created.size(); ++i)
        if (auto b = ads_->created[i].lock(); b && ads_->isBanner[i]) s.banner |= static_cast<ReplayedBanner*>(b.get())->showing;
    s.fullscreen = *ads_->fullscreen;
    return s;
}

// The state the SDK shows changes at once; the game's handler runs with
// this frame's posted tasks, where the recorded SDK's ran.
void ReplayedAdsSdk::deliver(long long frame, const AdOutcome& o) {
    if (o.object < 0) {
        if (auto done = initialized_) engine()->post([done, status = int(o.amount)] { done(status); });
        return;
    }
    const size_t i = size_t(o.object);
    std::shared_ptr<void> held = i < ads_->created.size() ? ads_->created[i].lock() : nullptr;
    if (!held) {
        // The callback must be set, as calling an empty std::function throws.
        mismatch_(frame, "advert " + std::to_string(o.object) + " '" + o.event + "' came for an advert the game does not hold");
        return;
    }
    if (ads_->isBanner[i]) {
        auto banner = std::static_pointer_cast<ReplayedBanner>(held);
        banner->showing = o.event == "loaded";
        AdHandler h = o.event == "loaded" ? banner->onLoaded : banner->onFailedToLoad;
        // The task owns the banner, keeping the sender pointer valid until the handler has run,
        // even if the game lets go of it meanwhile.
        if (h) engine()->post([h, banner, m = o.text] { h(banner.get(), AdEventArgs{m}); });
        return;
    }
    auto ad = std::static_pointer_cast<ReplayedRewarded>(held);
    if (o.event == "loaded" || o.event == "failed-to-load") ad->loaded = o.event == "loaded";
    if (o.event == "closed" || o.event == "failed-to-show") *ads_->fullscreen = false;
    if (o.event == "earned-reward") {
        if (RewardHandler h = ad->onEarnedReward) engine()->post([h, ad, r = AdReward{o.text, o.amount}] { h(ad.get(), r); });
        return;
    }
    AdHandler h = o.event == "loaded"           ? ad->onLoaded
                  : o.event == "failed-to-load" ? ad->onFailedToLoad
                  : o.event == "closed"         ? ad->onClosed
                                                : ad->onFailedToShow;
    if (h) engine()->post([h, ad, m = o.text] { h(ad.get(), AdEventArgs{m}); });
}

}  // namespace plat
