#pragma once
// Wraps an ads SDK and reports every advert event as the game receives it:
// which advert (by creation order), what happened, on the game thread just
// before the game's handler runs. A recording keeps these so that a replay
// needs no adverts.
#include <functional>
#include <memory>

#include "platform/ads/ads_sdk.h"

namespace plat {

class RecordingAdsSdk final : public AdsSdk {
public:
    using Seen = std::function<void(const AdOutcome&)>;
    RecordingAdsSdk(std::unique_ptr<AdsSdk> inner, Seen seen);

    void initialize(std::function<void(int status)> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdPosition pos) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
    void advance(double realTime) override { inner_->advance(realTime); }
    double nextEventIn() const override { return inner_->nextEventIn(); }
    AdScreen screen() const override { return inner_->screen(); }
    void attach(Engine* engine) override {
        AdsSdk::attach(engine);
        inner_->attach(engine);
    }
    AdsSdk& inner() { return *inner_; }

private:
    std::unique_ptr<AdsSdk> inner_;
    std::shared_ptr<Seen> seen_;  // shared with the wrapped adverts' handlers
    int created_ = 0;
};

}  // namespace plat
