// Resumable routines: C++20 coroutines stepped by the engine once per frame.
//
//   Routine Blink() {
//     for (int i = 0; i < 3; ++i) { Show(); co_await WaitSeconds{0.2f}; Hide(); co_await
//     NextFrame{}; } co_await Fade();           // nested: resumes when Fade() has finished
//   }
//   StartCoroutine(Blink());
//
// Write routines as member functions or free functions taking their arguments by value; a
// capturing lambda coroutine dies with its lambda.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

enum class WaitKind { NextFrame, Seconds, Realtime, EndOfFrame, Until, Child };

struct RoutineWait {
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;                 // Seconds, Realtime
  int64_t frame = -1;               // the frame the wait began in
  std::function<bool()> condition;  // Until
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // owned; set while awaiting a nested routine
    std::coroutine_handle<> continuation;       // the routine awaiting this one
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child: the caller resumes once it has finished.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    parent.promise().wait.kind = WaitKind::Child;
    if (parent.promise().child) parent.promise().child.destroy();  // an earlier, finished child
    parent.promise().child = handle_;
    handle_.promise().continuation = parent;
    Handle child = std::exchange(handle_, {});
    return child;
  }
  void await_resume() noexcept {}

 private:
  Handle handle_;
};

namespace detail {
// The clock values the awaitables stamp on a wait; kept by the running engine.
double RoutineTime();
double RoutineRealtime();
int64_t RoutineFrame();

template <class Fill>
struct WaitAwaiter {
  Fill fill;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = RoutineWait{};
    h.promise().wait.frame = RoutineFrame();
    fill(h.promise().wait);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
  auto operator co_await() const noexcept {
    auto f = [](RoutineWait& w) { w.kind = WaitKind::NextFrame; };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};
struct WaitSeconds {
  float seconds;
  auto operator co_await() const noexcept {
    auto f = [s = seconds](RoutineWait& w) {
      w.kind = WaitKind::Seconds;
      w.until = detail::RoutineTime() + s;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};
struct WaitRealtime {
  float seconds;
  auto operator co_await() const noexcept {
    auto f = [s = seconds](RoutineWait& w) {
      w.kind = WaitKind::Realtime;
      w.until = detail::RoutineRealtime() + s;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};
struct EndOfFrame {
  auto operator co_await() const noexcept {
    auto f = [](RoutineWait& w) { w.kind = WaitKind::EndOfFrame; };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};
struct WaitUntil {
  std::function<bool()> condition;
  auto operator co_await() const {
    auto f = [c = condition](RoutineWait& w) {
      w.kind = WaitKind::Until;
      w.condition = c;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};

}  // namespace engine
