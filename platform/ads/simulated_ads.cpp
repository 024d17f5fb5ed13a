/*
 * Simulates an ads SDK on a clock that advance() sets. Adverts and the SDK share one State: a load
 * schedules an event there, and advance() delivers those come due, then lets the shown rewarded
 * advert pay or close and takes the touches while it covers the screen. Results reach the game as
 * handlers posted to the engine by handOver(), so events are dropped until attach() has set one.
 * The mutex is not recursive, so State's helpers must be called without holding it.
 */
#include "platform/ads/simulated_ads.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"

namespace plat {

struct SimulatedAdsSdk::Event {
    double due = 0;
    long long order = 0;  // keeps events of the same instant in schedule order
    std::function<void()> deliver;
};

struct SimulatedAdsSdk::State {
    SimulatedAdsConfig config;
    mutable std::mutex mutex;
    double now = 0;
    long long nextOrder = 0;
    std::vector<Event> events;
    std::vector<std::string> log;
    std::vector<std::weak_ptr<BannerView>> banners;
    // Held weakly, so an advert the game lets go leaves the screen without a close event.
    std::weak_ptr<RewardedAd> shown;
    double shownAt = 0;
    std::atomic<Engine*> engine = nullptr;  // read by workers handing events over

    // The delay counts from the last advance(), not from the moment of the call: with `now` at 3
    // and a delay of 1 the event is due at 4.
    void schedule(double delay, std::function<void()> fn) {
        std::lock_guard lock(mutex);
        events.push_back({now + delay, nextOrder++, std::move(fn)});
    }
    void record(std::string line) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(line));
    }
    // Returns a strong pointer with the lock released, so the advert survives the call made on it
    // and that call may lock again.
    std::shared_ptr<RewardedAd> shownAd() const {
        std::lock_guard lock(mutex);
        return shown.lock();
    }
};

namespace {

using State = SimulatedAdsSdk::State;

// Hands an SDK event to the game thread; handlers never run inside the SDK.
void handOver(const State& state, std::function<void()> handler) {
    Engine* engine = state.engine;
    if (!engine) return;
    if (!state.config.eventsFromWorker) {
        engine->post(std::move(handler));
        return;
    }
    // Joining at once means the post comes from another thread yet is finished before this
    // returns, so events keep their order.
    std::thread worker([engine, h = std::move(handler)]() mutable { engine->post(std::move(h)); });
    worker.join();
}

class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::shared_ptr<State> s, std::string unit) : state_(std::move(s)), unit_(std::move(unit)) {}

    void load() override {
        state_->record("banner load " + unit_);
        // Weak, unlike the rewarded advert's load: a banner let go before its answer gets none.
        std::weak_ptr<SimBanner> self = shared_from_this();
        bool fills = state_->config.fill != SimulatedAdsConfig::Fill::NoFill;
        state_->schedule(state_->config.loadDelay, [self, fills] {
            if (auto b = self.lock()) b->finishLoad(fills);
        });
    }
    void destroy() override {
        state_->record("banner destroy " + unit_);
        destroyed_ = true;
        loaded_ = false;
    }
    bool showing() const { return loaded_ && !destroyed_; }

private:
    void finishLoad(bool fills) {
        if (destroyed_) return;
        loaded_ = fills;
        AdHandler h = fills ? onLoaded : onFailedToLoad;
        AdEventArgs args{fills ? "" : "No fill"};
        if (h) handOver(*state_, [h, args, this] { h(this, args); });
    }
    std::shared_ptr<State> state_;
    std::string unit_;
    bool loaded_ = false, destroyed_ = false;
};

class SimRewarded : public RewardedAd, public std::enable_shared_from_this<SimRewarded> {
public:
    SimRewarded(std::shared_ptr<State> s, std::string unit) : state_(std::move(s)), unit_(std::move(unit)) {}

    void load() override {
        state_->record("rewarded load " + unit_);
        // A request in flight keeps its advert, as a network request would:
        // an advert the game has let go still answers.
        std::shared_ptr<SimRewarded> self = shared_from_this();
        // FailShow still fills here: only the later show() fails.
        bool fills = state_->config.fill != SimulatedAdsConfig::Fill::NoFill;
        state_->schedule(state_->config.loadDelay, [self, fills] { self->finishLoad(fills); });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override;
    void earn();
    void close();

private:
    void finishLoad(bool fills) {
        loaded_ = fills;
        emit(fills ? onLoaded : onFailedToLoad, fills ? "" : "No fill");
    }
    void emit(const AdHandler& h, std::string message) {
        if (h) handOver(*state_, [h, m = std::move(message), this] { h(this, AdEventArgs{m}); });
    }
    std::shared_ptr<State> state_;
    std::string unit_;
    bool loaded_ = false;
    bool paid_ = false;
};

void SimRewarded::show() {
    state_->record("rewarded show " + unit_);
    if (!loaded_ || state_->config.fill == SimulatedAdsConfig::Fill::FailShow) {
        // The message depends on `loaded_`, so it is chosen before the flag is cleared.
        emit(onFailedToShow, loaded_ ? "Internal error" : "Ad not ready");
        loaded_ = false;
        return;
    }
    loaded_ = false;  // an advert is shown once
    paid_ = false;
    std::lock_guard lock(state_->mutex);
    state_->shown = shared_from_this();
    state_->shownAt = state_->now;
}

// Measures the watch time before clearing `shown`, and clears it before any handler is posted. A
// reward still owed is handed over ahead of onClosed, so the game hears of it first. With
// rewardAfter at 5, closing at 4.9 seconds pays nothing and closing at 5 pays.
void SimRewarded::close() {
    double watched;
    {
        std::lock_guard lock(state_->mutex);
        watched = state_->now - state_->shownAt;
        state_->shown.reset();
    }
    state_->record("rewarded close " + unit_);
    if (watched >= state_->config.rewardAfter) earn();
    emit(onClosed, "");
}

// Pays once per showing, whichever comes first: the video's end or the close.
void SimRewarded::earn() {
    // advance() calls this on every pass after the payment moment, so a repeat must do nothing.
    if (paid_) return;
    paid_ = true;
    state_->record("rewarded earned " + unit_);
    if (RewardHandler h = onEarnedReward) handOver(*state_, [h, this] { h(this, AdReward{"coins", 1}); });
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(SimulatedAdsConfig config) : config_(config), state_(std::make_shared<State>()) {
    state_->config = config;
}

SimulatedAdsSdk::~SimulatedAdsSdk() {
    // Requests in flight hold adverts that hold the state: drop them, outside
    // the lock, so nothing outlives the SDK.
    std::vector<Event> pending;
    // Destroyed before `pending`, being declared after it, so the lock is free when the events and
    // their adverts go.
    std::lock_guard lock(state_->mutex);
    pending.swap(state_->events);
}

void SimulatedAdsSdk::initialize(std::function<void(int status)> onComplete) {
    state_->record("initialize");
    // The event lives inside the state, so a plain pointer back to it is safe
    // (and a shared one would keep the state alive forever).
    if (onComplete) state_->schedule(0, [onComplete, s = state_.get()] { handOver(*s, [onComplete] { onComplete(0); }); });
}

std::shared_ptr<BannerView> SimulatedAdsSdk::createBanner(const std::string& unitId, AdPosition) {
    state_->record("banner create " + unitId);
    auto banner = std::make_shared<SimBanner>(state_, unitId);
    std::lock_guard lock(state_->mutex);
    state_->banners.push_back(banner);
    return banner;
}

std::shared_ptr<RewardedAd> SimulatedAdsSdk::createRewarded(const std::string& unitId) {
    state_->record("rewarded create " + unitId);
    return std::make_shared<SimRewarded>(state_, unitId);
}

void SimulatedAdsSdk::attach(Engine* engine) {
    AdsSdk::attach(engine);
    state_->engine = engine;
}

void SimulatedAdsSdk::advance(double realTime) {
    std::vector<Event> due;
    {
        std::lock_guard lock(state_->mutex);
        state_->now = realTime;
        // Pending events stay in front and due ones gather at the tail, which is moved out so that
        // delivery runs without the lock.
        auto split = std::stable_partition(state_->events.begin(), state_->events.end(),
                                           [&](const Event& e) { return e.due > realTime; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(state_->events.end()));
        state_->events.erase(split, state_->events.end());
    }
    std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) { return a.order < b.order; });
    for (Event& e : due) e.deliver();
    // Read after delivery, and once for both tests. With nothing shown both moments are infinite,
    // so neither branch is taken. When payment and close fall together, earn() comes first.
    const ShownMoments m = shownMoments();
    if (m.watched >= m.paysAt)
        if (std::shared_ptr<RewardedAd> ad = state_->shownAd()) static_cast<SimRewarded*>(ad.get())->earn();
    if (m.watched >= m.closesAt) closeFullscreen();
    if (!fullscreenShowing() || !engine()) return;
    // The advert covers the screen: this frame's touches are its, not the game's.
    Input& input = engine()->input();
    for (const Touch& t : input.touches)
        if (t.phase == TouchPhase::Ended && onCloseControl(t.position)) closeFullscreen();
    // The touches are cleared even when one of them closes the advert, so that release does not
    // also reach the game.
    input.touches.clear();
}

// Gives the seconds until something happens by itself, or infinity when nothing will. With an
// advert up for 3 seconds, paying at 5 and closing at 8, the answer is 2 unless a scheduled event
// is nearer. Moments already passed are left out: otherwise a paid advert would hold the answer at
// 0 until it closed.
double SimulatedAdsSdk::nextEventIn() const {
    double first = std::numeric_limits<double>::infinity();
    {
        std::lock_guard lock(state_->mutex);
        for (const Event& e : state_->events) first = std::min(first, e.due - state_->now);
    }
    // The shown advert's own moments, those still ahead: its payment and its close.
    const ShownMoments m = shownMoments();
    for (double at : {m.paysAt, m.closesAt})
        if (at > m.watched) first = std::min(first, at - m.watched);
    return std::max(first, 0.0);
}

SimulatedAdsSdk::ShownMoments SimulatedAdsSdk::shownMoments() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    std::lock_guard lock(state_->mutex);
    if (state_->shown.expired()) return {0, never, never};
    const bool paysAlone = config_.events == SimulatedAdsConfig::Events::EarnedThenClosed;
    return {state_->now - state_->shownAt, paysAlone ? config_.rewardAfter : never,
            config_.autoClose ? closesAfter() : never};
}

// With rewardAfter at 5, a closeAfter of 2 gives 7; a closeAfter of 0 still counts as set and
// gives 5.
double SimulatedAdsSdk::closesAfter() const {
    return config_.closeAfter ? config_.rewardAfter + *config_.closeAfter : config_.watchSeconds;
}

// On a 1000 by 2000 screen the square is 160 wide, so x from 840 and y from 1840 hit it; y grows
// upwards here.
bool SimulatedAdsSdk::onCloseControl(Vec2 screen) const {
    const Backend& b = engine()->backend();
    const float lado = kCloseControl * float(std::min(b.screenWidth(), b.screenHeight()));
    return screen.x >= float(b.screenWidth()) - lado && screen.y >= float(b.screenHeight()) - lado;
}

bool SimulatedAdsSdk::bannerShowing() const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->banners.begin(), state_->banners.end(), [](const std::weak_ptr<BannerView>& w) {
        auto b = w.lock();
        return b && static_cast<SimBanner*>(b.get())->showing();
    });
}

bool SimulatedAdsSdk::fullscreenShowing() const {
    std::lock_guard lock(state_->mutex);
    return !state_->shown.expired();
}

double SimulatedAdsSdk::fullscreenWatched() const { return shownMoments().watched; }

void SimulatedAdsSdk::closeFullscreen() {
    if (std::shared_ptr<RewardedAd> ad = state_->shownAd()) static_cast<SimRewarded*>(ad.get())->close();
}

// The last value is how much longer the advert must run to pay, never below 0; with nothing shown
// it is the full rewardAfter.
AdScreen SimulatedAdsSdk::screen() const {
    return {bannerShowing(), fullscreenShowing(), std::max(0.0, config_.rewardAfter - fullscreenWatched())};
}

std::vector<std::string> SimulatedAdsSdk::log() const {
    std::lock_guard lock(state_->mutex);
    return state_->log;
}

}  // namespace plat
