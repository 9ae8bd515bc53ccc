/*
 * Turns what a coroutine awaits into a plain record: `await_transform` fills `Waiting`, the
 * coroutine suspends, and the scheduler reads the record to choose when to call `Resume`. A
 * `Routine` is the sole owner of its coroutine frame and destroys it. Nothing here resumes a
 * routine by itself.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"

void Routine::promise_type::unhandled_exception() {
    // Rethrowing gives access to the exception's type. Once this returns, the coroutine goes to
    // its final suspend point, so `Done()` turns true and a waiting parent goes on as after a
    // normal end.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("A timed routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("A timed routine stopped on an unknown exception");
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    Waiting = {};
    Waiting.Type = Wait::Kind::Seconds;
    Waiting.Until = App::Require().GetTimeState().Now + wait.Seconds;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    Waiting = {};
    Waiting.Type = Wait::Kind::Frame;
    // In frame 100 this stores 101, so a scheduler pass later in frame 100 does not count as the
    // next frame.
    Waiting.Frame = App::Require().GetTimeState().FrameCount + 1;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil wait) {
    Waiting = {};
    Waiting.Type = Wait::Kind::Condition;
    Waiting.Condition = std::move(wait.Condition);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
    Waiting = {};
    Waiting.Type = Wait::Kind::Child;
    // The child has not run yet, and `Waiting.Child` stays 0 until the scheduler gives it an id.
    PendingChild = std::make_unique<Routine>(std::move(child));
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

void Routine::Resume() {
    if (_handle && !_handle.done()) {
        _handle.resume();
    }
}
