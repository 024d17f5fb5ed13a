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

}  // namespace
}  // namespace plat::test
