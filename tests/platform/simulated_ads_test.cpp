// The simulated ads SDK on its own: events reach the game thread after the
// load time, whether they come straight or through a worker thread.
#include <cmath>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "platform/ads/simulated_ads.h"
#include "support/engine_fixture.h"

namespace plat::test {
namespace {

// The SDK installed in the engine, for the test to drive.
SimulatedAdsSdk& instalar(TestEngine& t, const SimulatedAdsConfig& config) {
    auto owned = std::make_unique<SimulatedAdsSdk>(config);
    SimulatedAdsSdk& sdk = *owned;
    t.engine().setAds(std::move(owned));
    return sdk;
}

TEST(SimulatedAds, EventsArriveOnTheGameThreadAfterTheLoadTime) {
    for (bool deOutraThread : {false, true}) {
        SCOPED_TRACE(deOutraThread ? "from a worker" : "straight");
        TestEngine t;
        SimulatedAdsSdk& sdk = instalar(t, {.loadDelay = 0.5, .eventsFromWorker = deOutraThread});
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
// once it has been watched to the end: with the close, or as soon as the
// video ends when the SDK reports the reward before the close.
TEST(SimulatedAds, PlayerClosesAShownAdvertWithItsCloseControl) {
    using Events = SimulatedAdsConfig::Events;
    for (Events events : {Events::ClosedWithEarned, Events::EarnedThenClosed}) {
        const bool pagaAntes = events == Events::EarnedThenClosed;
        SCOPED_TRACE(pagaAntes ? "earned then closed" : "closed with earned");
        TestEngine t;
        SimulatedAdsSdk& sdk = instalar(t, {.events = events, .loadDelay = 0.1, .rewardAfter = 1.0, .autoClose = false});
        std::shared_ptr<RewardedAd> ad = sdk.createRewarded("unit");
        std::vector<std::string> eventos;
        ad->onEarnedReward = [&](void*, const AdReward&) { eventos.push_back("earned"); };
        ad->onClosed = [&](void*, const AdEventArgs&) { eventos.push_back("closed"); };
        ad->load();
        t.runSeconds(0.2f);
        ad->show();
        t.runSeconds(0.9f);
        EXPECT_TRUE(eventos.empty());
        t.runSeconds(10.f);
        ASSERT_TRUE(sdk.fullscreenShowing());
        EXPECT_EQ(eventos, pagaAntes ? std::vector<std::string>{"earned"} : std::vector<std::string>{});
        const float w = float(t.backend().screenWidth()), h = float(t.backend().screenHeight());
        t.backend().touch(TouchPhase::Ended, {w / 2, h / 2});  // the middle of the advert
        t.runSeconds(0.05f);
        EXPECT_TRUE(sdk.fullscreenShowing());
        EXPECT_EQ(t.engine().input().touchCount(), 0) << "the advert takes the touches";
        t.backend().touch(TouchPhase::Ended, {w - 5, h - 5});  // the close control
        t.runSeconds(0.05f);
        EXPECT_FALSE(sdk.fullscreenShowing());
        EXPECT_EQ(eventos, (std::vector<std::string>{"earned", "closed"}));
    }
}

// Headless, the viewer closes the advert a set time after it paid.
TEST(SimulatedAds, ViewerClosesTheSetTimeAfterTheReward) {
    TestEngine t;
    SimulatedAdsSdk& sdk = instalar(
        t, {.events = SimulatedAdsConfig::Events::EarnedThenClosed, .loadDelay = 0.1, .rewardAfter = 1.0, .closeAfter = 2.0});
    std::shared_ptr<RewardedAd> ad = sdk.createRewarded("unit");
    ad->load();
    t.runSeconds(0.2f);
    ad->show();
    t.runSeconds(2.9f);
    EXPECT_TRUE(sdk.fullscreenShowing());
    t.runSeconds(0.2f);
    EXPECT_FALSE(sdk.fullscreenShowing());
}

// A window asleep wakes for each moment of the SDK's clock, which runs on
// while the game is paused: the load, then the shown advert's payment and
// its close, and sleeps for good after the last.
TEST(SimulatedAds, ASleepingLoopWakesForEachOfTheSdksMoments) {
    TestEngine t;
    SimulatedAdsSdk& sdk = instalar(
        t, {.events = SimulatedAdsConfig::Events::EarnedThenClosed, .loadDelay = 2, .rewardAfter = 1, .closeAfter = 2});
    std::shared_ptr<RewardedAd> ad = sdk.createRewarded("unit");
    std::vector<std::pair<std::string, double>> eventos;
    const Time& tempo = t.engine().time();
    ad->onLoaded = [&](void*, const AdEventArgs&) {
        eventos.emplace_back("loaded", tempo.realTime);
        ad->show();
    };
    ad->onEarnedReward = [&](void*, const AdReward&) { eventos.emplace_back("earned", tempo.realTime); };
    ad->onClosed = [&](void*, const AdEventArgs&) { eventos.emplace_back("closed", tempo.realTime); };
    t.engine().time().timeScale = 0;
    ad->load();
    int wakes = 0;
    for (float due; wakes < 20 && std::isfinite(due = t.engine().nextDeadline()); ++wakes) t.engine().frame(0, due);
    EXPECT_LT(wakes, 20) << "the loop never slept for good";
    ASSERT_EQ(eventos.size(), 3u) << "a moment of the SDK's clock woke nothing";
    const std::pair<const char*, double> esperados[] = {{"loaded", 2}, {"earned", 3}, {"closed", 5}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(eventos[i].first, esperados[i].first);
        EXPECT_NEAR(eventos[i].second, esperados[i].second, 1e-3) << esperados[i].first;
    }
}

}  // namespace
}  // namespace plat::test
