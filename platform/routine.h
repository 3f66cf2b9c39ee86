#pragma once
// Timed routines: C++20 coroutines owned by a behaviour.
//
//   Routine Fire::burnOut() {
//       co_await seconds(3);   // scaled game time; stands still at time scale 0
//       co_await nextFrame();
//   }
//   auto handle = startRoutine(burnOut());
#include <coroutine>
#include <exception>
#include <utility>

namespace rescue {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, ScaledTime, RealTime, NextFrame } kind = Kind::None;
    double until = 0;         // time to reach (scaled or real)
    long long fromFrame = 0;  // frame it suspended in; it resumes in a later one
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Gives up ownership of the coroutine frame (to the runtime's scheduler).
    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine so it can be stopped; 0 is none.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
double scaledNow();
double realNow();
long long frameNow();
}  // namespace detail

// co_await seconds(s): resumes once s seconds of scaled time have passed.
struct seconds {
    explicit seconds(double s) : duration(s) {}
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::ScaledTime, detail::scaledNow() + duration,
                            detail::frameNow()};
    }
    void await_resume() const noexcept {}
};

// co_await realSeconds(s): the same in unscaled time, running at time scale 0 too.
struct realSeconds {
    explicit realSeconds(double s) : duration(s) {}
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::RealTime, detail::realNow() + duration,
                            detail::frameNow()};
    }
    void await_resume() const noexcept {}
};

// co_await nextFrame(): resumes in the next frame.
struct nextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::NextFrame, 0, detail::frameNow()};
    }
    void await_resume() const noexcept {}
};

}  // namespace rescue
