#pragma once
// The real operations of the network under way (a name lookup, a connect, a
// send, a receive), so that a clock that runs faster than the wall clock can
// keep step with them: while one is outstanding, the clock gets no further
// past the moment it began than the wall clock has gone since. A headless
// run therefore goes at full speed while nothing is pending and in real time
// while something is, and a time-out means the same as in the window.
// The end of an operation is also the news a waiting game loop sleeps for:
// it is told through onEnd.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace plat {

class RealIo {
public:
    // One outstanding operation; it ends with end() or when it goes, on
    // whichever thread holds it. Outlives the RealIo it came from safely.
    class Operation {
    public:
        Operation() = default;
        Operation(Operation&& o) noexcept;
        Operation& operator=(Operation&& o) noexcept;
        ~Operation() { end(); }
        void end();

    private:
        friend class RealIo;
        struct State;
        Operation(std::shared_ptr<State> s, long long id) : state_(std::move(s)), id_(id) {}
        std::shared_ptr<State> state_;
        long long id_ = 0;
    };

    RealIo();

    // An operation beginning now, at `clock` seconds of the caller's clock.
    Operation begin(double clock);
    // Waits until `clock` is no further past each outstanding operation's
    // beginning than the wall clock, or until those operations end; at
    // once when none is outstanding. Returns the seconds waited.
    double keepPace(double clock);
    bool outstanding() const;
    // Called after each operation's end, on the thread that ends it; empty
    // to stop. Setting it waits for a call under way, so what the call
    // reaches may go once it has been set to empty.
    void onEnd(std::function<void()> told);

private:
    std::shared_ptr<Operation::State> state_;
};

}  // namespace plat
