#pragma once
// An ads SDK that plays back the advert events a recording kept: each one
// reaches the game on the frame it was recorded on, through the handler the
// game set on the advert created in the same order. No advert is loaded or
// shown; the screen stand-in follows the events.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/ads_sdk.h"

namespace plat {

class ReplayedAdsSdk final : public AdsSdk {
public:
    struct Due {
        long long frame = 0;
        AdOutcome outcome;
    };
    // `mismatch` hears of an event the game can no longer receive (its
    // advert was never created, or was let go).
    ReplayedAdsSdk(std::vector<Due> events, std::function<void(long long frame, const std::string& why)> mismatch);

    void initialize(std::function<void(int status)> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdPosition pos) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
    void advance(double realTime) override;
    AdScreen screen() const override;

    struct Ads;

private:
    void deliver(long long frame, const AdOutcome& o);
    std::deque<Due> events_;
    std::function<void(long long, const std::string&)> mismatch_;
    std::function<void(int)> initialized_;
    std::shared_ptr<Ads> ads_;
};

}  // namespace plat
