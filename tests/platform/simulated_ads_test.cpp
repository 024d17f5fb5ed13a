// The simulated ads SDK on its own: events reach the game thread after the
// load time, whether they come straight or through a worker thread.
#include <thread>

#include "platform/ads/simulated_ads.h"
#include "support/engine_fixture.h"

namespace plat::test {
namespace {

TEST(SimulatedAds, EventsArriveOnTheGameThreadAfterTheLoadTime) {
    for (bool deOutraThread : {false, true}) {
        SCOPED_TRACE(deOutraThread ? "from a worker" : "straight");
        TestEngine t;
        auto owned = std::make_unique<SimulatedAdsSdk>(
            SimulatedAdsConfig{.loadDelay = 0.5, .eventsFromWorker = deOutraThread});
        SimulatedAdsSdk& sdk = *owned;
        t.engine().setAds(std::move(owned));
        std::shared_ptr<RewardedAd> ad = sdk.createRewarded("unit");
        int carregado = 0;
        std::thread::id onde;
        ad->onLoaded = [&](void*, const AdEventArgs&) {
            ++carregado;
            onde = std::this_thread::get_id();
        };
        ad->load();
        t.runSeconds(0.45f);
        EXPECT_EQ(carregado, 0);
        t.runSeconds(0.1f);
        EXPECT_EQ(carregado, 1);
        EXPECT_EQ(onde, std::this_thread::get_id());
        EXPECT_TRUE(ad->isLoaded());
    }
}

// In the window nobody closes the advert for the player: it stays up, eats
// the touches, and goes only with a release on its close control, paying
// once it has been watched to the end.
TEST(SimulatedAds, PlayerClosesAShownAdvertWithItsCloseControl) {
    TestEngine t;
    auto owned = std::make_unique<SimulatedAdsSdk>(
        SimulatedAdsConfig{.loadDelay = 0.1, .rewardAfter = 1.0, .autoClose = false});
    SimulatedAdsSdk& sdk = *owned;
    t.engine().setAds(std::move(owned));
    std::shared_ptr<RewardedAd> ad = sdk.createRewarded("unit");
    int pagos = 0, fechados = 0;
    ad->onEarnedReward = [&](void*, const AdReward&) { ++pagos; };
    ad->onClosed = [&](void*, const AdEventArgs&) { ++fechados; };
    ad->load();
    t.runSeconds(0.2f);
    ad->show();
    t.runSeconds(10.f);
    ASSERT_TRUE(sdk.fullscreenShowing());
    const float w = float(t.backend().screenWidth()), h = float(t.backend().screenHeight());
    t.backend().touch(TouchPhase::Ended, {w / 2, h / 2});  // the middle of the advert
    t.runSeconds(0.05f);
    EXPECT_TRUE(sdk.fullscreenShowing());
    EXPECT_EQ(t.engine().input().touchCount(), 0) << "the advert takes the touches";
    t.backend().touch(TouchPhase::Ended, {w - 5, h - 5});  // the close control
    t.runSeconds(0.05f);
    EXPECT_FALSE(sdk.fullscreenShowing());
    EXPECT_EQ(pagos, 1);
    EXPECT_EQ(fechados, 1);
}

}  // namespace
}  // namespace plat::test
