/*
 * Keeps a table of the operations under way, each with the wall time and caller's clock at its
 * start, and holds a fast clock back against it. begin() adds an entry and end() removes it, wakes
 * keepPace() and then calls `told`. The table lives in a State shared by the RealIo and its
 * operations, so an operation can still end after the RealIo has gone.
 */
#include "platform/net/real_io.h"

namespace plat {

using Clock = std::chrono::steady_clock;

struct RealIo::Operation::State {
    struct Start {
        Clock::time_point wall;
        double clock;
    };
    std::mutex mutex;
    std::condition_variable ended;
    std::map<long long, Start> outstanding;
    long long nextId = 1;
    std::mutex toldMutex;  // held while `told` runs, apart from `mutex` so it may begin operations
    std::function<void()> told;
};

// The source keeps its id, but its emptied state_ turns its own end() into a no-op.
RealIo::Operation::Operation(Operation&& o) noexcept : state_(std::move(o.state_)), id_(o.id_) {}

RealIo::Operation& RealIo::Operation::operator=(Operation&& o) noexcept {
    if (this != &o) {
        // The operation held so far ends here, or its entry would stay and hold the clock back.
        end();
        state_ = std::move(o.state_);
        id_ = o.id_;
    }
    return *this;
}

void RealIo::Operation::end() {
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->outstanding.erase(id_);
    }
    state_->ended.notify_all();
    {
        // `told` runs under this mutex, so it must neither call onEnd() nor end another operation.
        std::lock_guard lock(state_->toldMutex);
        if (state_->told) state_->told();
    }
    // Comes after both locks are released, since this may be the last reference and destroy the
    // mutexes.
    state_.reset();
}

RealIo::RealIo() : state_(std::make_shared<Operation::State>()) {}

RealIo::Operation RealIo::begin(double clock) {
    std::lock_guard lock(state_->mutex);
    const long long id = state_->nextId++;
    state_->outstanding.emplace(id, Operation::State::Start{Clock::now(), clock});
    return Operation(state_, id);
}

double RealIo::keepPace(double clock) {
    const Clock::time_point asked = Clock::now();
    bool waited = false;
    std::unique_lock lock(state_->mutex);
    for (;;) {
        // The latest wall time any outstanding operation allows `clock` at.
        Clock::time_point until = Clock::time_point::min();
        // Each pass works the limit out again, because an ended operation may have lifted it. An
        // operation begun at clock 5.0 allows clock 5.2 only 0.2 s of wall time after its start;
        // the latest such moment counts. With none outstanding, `until` stays at the minimum and
        // the loop ends at once.
        for (const auto& [id, start] : state_->outstanding) {
            const auto ahead = std::chrono::duration<double>(clock - start.clock);
            until = std::max(until, start.wall + std::chrono::duration_cast<Clock::duration>(ahead));
        }
        if (until <= Clock::now()) break;
        state_->ended.wait_until(lock, until);
        waited = true;
    }
    return waited ? std::chrono::duration<double>(Clock::now() - asked).count() : 0.0;
}

void RealIo::onEnd(std::function<void()> told) {
    std::lock_guard lock(state_->toldMutex);
    state_->told = std::move(told);
}

bool RealIo::outstanding() const {
    std::lock_guard lock(state_->mutex);
    return !state_->outstanding.empty();
}

}  // namespace plat
