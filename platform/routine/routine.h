#pragma once
// Timed routines as C++20 coroutines. A routine is started by a behaviour and
// owned by it alone: destroying the behaviour (or reloading the scene)
// destroys the coroutine frame. Arguments are taken by value.
//
//   plat::Routine Blink(ObjRef o, float t) {
//       co_await plat::WaitForSeconds{t};   // game time; stops while paused
//       co_await plat::WaitNextFrame{};
//       co_await plat::WaitEndOfFrame{};     // after drawing
//       co_await plat::WaitUntil{[&] { return ready; }};  // checked once per frame
//   }
//
// A window at rest sleeps while a WaitUntil's condition is false, so a
// thread that makes one true must wake the loop: Engine::post, or the end
// of a RealIo operation, which posts.
#include <coroutine>
#include <functional>
#include <string>

namespace plat {

namespace routines {
class Scheduler;
}

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    float seconds = 0;               // remaining game seconds
    long long minFrame = 0;          // never resumes before this frame number
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        routines::Scheduler* scheduler = nullptr;  // the one that resumed it last
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();  // logs and ends the routine
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle handle() const { return h_; }
    bool done() const { return !h_ || h_.done(); }

private:
    Handle h_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace plat
