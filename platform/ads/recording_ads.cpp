/*
 * Passes calls through to an inner ads SDK and reports what comes back to the callback given at
 * construction. Each advert the inner SDK makes is wrapped: the game sets its handlers on the
 * wrapper, while handlers placed on the inner advert report an event and then call the wrapper's.
 * Banners and rewarded adverts draw their numbers from one counter, so a number gives the advert's
 * place in creation order.
 */
#include "platform/ads/recording_ads.h"

namespace plat {
namespace {

using SeenPtr = std::shared_ptr<RecordingAdsSdk::Seen>;

// The inner advert's handler reports the event and passes it on to the
// wrapper's handler of the same name, when the game still holds the wrapper.
template <class Wrapper, class Args, class Handler>
std::function<void(void*, const Args&)> relay(std::weak_ptr<Wrapper> wrapper, Handler Wrapper::*handler, SeenPtr seen,
                                              int object, std::string event) {
    // The wrapper is held weakly because it owns the inner advert, which stores this lambda: a
    // shared pointer would close a cycle and keep both alive.
    return [wrapper, handler, seen, object, event](void*, const Args& args) {
        std::shared_ptr<Wrapper> w = wrapper.lock();
        // With the wrapper gone or no handler set, the event is not reported either, so the
        // reports match what the game received. The handler is read through the member pointer at
        // each event, so one set after creation still counts.
        if (!w || !((*w).*handler)) return;
        AdOutcome o{object, event, {}, 0};
        if constexpr (std::is_same_v<Args, AdReward>) {
            o.text = args.type;
            o.amount = args.amount;
        } else {
            o.text = args.message;
        }
        (*seen)(o);
        ((*w).*handler)(w.get(), args);
    };
}

class RecordingBanner final : public BannerView {
public:
    explicit RecordingBanner(std::shared_ptr<BannerView> inner) : inner_(std::move(inner)) {}
    void load() override { inner_->load(); }
    void destroy() override { inner_->destroy(); }
    BannerView& inner() { return *inner_; }

private:
    std::shared_ptr<BannerView> inner_;
};

class RecordingRewarded final : public RewardedAd {
public:
    explicit RecordingRewarded(std::shared_ptr<RewardedAd> inner) : inner_(std::move(inner)) {}
    void load() override { inner_->load(); }
    bool isLoaded() const override { return inner_->isLoaded(); }
    void show() override { inner_->show(); }
    RewardedAd& inner() { return *inner_; }

private:
    std::shared_ptr<RewardedAd> inner_;
};

}  // namespace

RecordingAdsSdk::RecordingAdsSdk(std::unique_ptr<AdsSdk> inner, Seen seen)
    : inner_(std::move(inner)), seen_(std::make_shared<Seen>(std::move(seen))) {}

void RecordingAdsSdk::initialize(std::function<void(int status)> onComplete) {
    // Captures the shared callback, not `this`. Object -1 marks an event that belongs to no
    // advert; the status travels in `amount` and is reported even without onComplete.
    inner_->initialize([seen = seen_, onComplete](int status) {
        (*seen)({-1, "initialized", "", double(status)});
        if (onComplete) onComplete(status);
    });
}

std::shared_ptr<BannerView> RecordingAdsSdk::createBanner(const std::string& unitId, AdPosition pos) {
    auto banner = std::make_shared<RecordingBanner>(inner_->createBanner(unitId, pos));
    const int id = created_++;
    BannerView& in = banner->inner();
    in.onLoaded = relay<BannerView, AdEventArgs>(std::weak_ptr<BannerView>(banner), &BannerView::onLoaded, seen_, id, "loaded");
    in.onFailedToLoad =
        relay<BannerView, AdEventArgs>(std::weak_ptr<BannerView>(banner), &BannerView::onFailedToLoad, seen_, id, "failed-to-load");
    return banner;
}

std::shared_ptr<RewardedAd> RecordingAdsSdk::createRewarded(const std::string& unitId) {
    auto ad = std::make_shared<RecordingRewarded>(inner_->createRewarded(unitId));
    const int id = created_++;
    const std::weak_ptr<RewardedAd> w(ad);
    RewardedAd& in = ad->inner();
    in.onLoaded = relay<RewardedAd, AdEventArgs>(w, &RewardedAd::onLoaded, seen_, id, "loaded");
    in.onFailedToLoad = relay<RewardedAd, AdEventArgs>(w, &RewardedAd::onFailedToLoad, seen_, id, "failed-to-load");
    in.onClosed = relay<RewardedAd, AdEventArgs>(w, &RewardedAd::onClosed, seen_, id, "closed");
    in.onFailedToShow = relay<RewardedAd, AdEventArgs>(w, &RewardedAd::onFailedToShow, seen_, id, "failed-to-show");
    in.onEarnedReward = relay<RewardedAd, AdReward>(w, &RewardedAd::onEarnedReward, seen_, id, "earned-reward");
    return ad;
}

}  // namespace plat
