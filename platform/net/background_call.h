#pragma once
// Runs a blocking call on a detached worker thread and keeps its result in a
// shared slot, which a routine waits on (WaitUntil ready) and the game
// thread may drop at any time without waiting for the call. The call's
// RealIo operation ends once the result is in, and that end wakes the
// engine's loop, so the routine resumes at the next frame however long the
// loop meant to sleep.
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "platform/net/real_io.h"

namespace plat {

template <class T>
class Pending {
public:
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Only once ready().
    T& value() { return *value_; }
    void set(T v) {
        value_.emplace(std::move(v));
        ready_.store(true, std::memory_order_release);
    }

private:
    std::optional<T> value_;
    std::atomic<bool> ready_{false};
};

template <class T>
std::shared_ptr<Pending<T>> readyResult(T value) {
    auto slot = std::make_shared<Pending<T>>();
    slot->set(std::move(value));
    return slot;
}

// `call` must own everything it uses: it may outlive whoever started it.
// `operation` ends once the result is in the slot. Throws std::system_error
// when no thread can be started.
template <class T, class Call>
std::shared_ptr<Pending<T>> runInBackground(Call call, RealIo::Operation operation) {
    auto slot = std::make_shared<Pending<T>>();
    std::thread([slot, call = std::move(call), op = std::move(operation)]() mutable {
        slot->set(call());
        op.end();
    }).detach();
    return slot;
}

}  // namespace plat
