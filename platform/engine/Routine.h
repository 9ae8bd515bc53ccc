#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

// Timed routines are C++20 coroutines returning Routine:
//
//     Routine Bot::JumpLater(float delay) {
//         co_await WaitForSeconds{delay};
//         Jump(1.0f);
//     }
//     ... StartRoutine(JumpLater(0.3f));
//
// A routine waits on WaitForSeconds (scaled time), NextFrame, WaitUntil, or another Routine
// (which then runs as its child). Routines are resumed by the app's routine scheduler after
// Update, and only while their owner component is alive and its object active.

using RoutineId = uint64_t;

// Waits the given seconds of scaled time.
struct WaitForSeconds {
    float Seconds = 0.0f;
};
// Waits until the next frame.
struct NextFrame {};
// Waits until the condition holds; checked once per frame.
struct WaitUntil {
    std::function<bool()> Condition;
};

class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    // What a suspended routine waits for.
    struct Wait {
        enum class Kind { None, Seconds, Frame, Condition, Child } Type = Kind::None;
        double Until = 0.0;
        uint64_t Frame = 0;
        std::function<bool()> Condition;
        RoutineId Child = 0;
    };

    struct promise_type {
        Wait Waiting;
        // The routine awaited by this one, handed to the scheduler on suspension.
        std::unique_ptr<Routine> PendingChild;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(HandleType) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds wait);
        Awaiter await_transform(NextFrame wait);
        Awaiter await_transform(WaitUntil wait);
        Awaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    // Runs the routine up to its next wait.
    void Resume();
    promise_type& Promise() { return _handle.promise(); }

private:
    explicit Routine(HandleType handle) : _handle(handle) {}
    HandleType _handle;
};
