#pragma once
// Timed routines: C++20 coroutines a component starts and the world resumes.
//
//   Routine Blink() {
//     for (int i = 0; i < 3; ++i) {
//       image->SetEnabled(!image->enabled());
//       co_await WaitForSeconds(0.5f);
//     }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await, then the world resumes it
// when its wait is over. All routines of an object stop when the object is
// deactivated or destroyed; disabling only the component does not stop them.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace ronda {

// Constructors (not bare aggregates) so WaitForSeconds(1.0f) builds with every compiler.
struct WaitForSeconds {  // scaled game time
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {  // unscaled time
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};           // resume next frame, after Update
struct WaitForEndOfFrame {};   // resume after this frame's rendering
struct WaitForFixedUpdate {};  // resume after the next physics step
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

/// Identifies a started routine, for StopRoutine. Default-constructed means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  enum class WaitKind { None, Frame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;                           // Seconds / Realtime: resume time
    std::function<bool()> condition;            // Until: resume when true
    bool negate = false;                        // WaitWhile
    std::coroutine_handle<promise_type> child;  // Child: routine to start and wait for
    uint64_t waitId = 0;                        // Child: id of the running child (set by the world)

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(NextFrame) {
      wait = WaitKind::Frame;
      return {};
    }
    Suspend await_transform(WaitForEndOfFrame) {
      wait = WaitKind::EndOfFrame;
      return {};
    }
    Suspend await_transform(WaitForFixedUpdate) {
      wait = WaitKind::FixedUpdate;
      return {};
    }
    Suspend await_transform(WaitUntil w) {
      wait = WaitKind::Until;
      condition = std::move(w.condition);
      negate = false;
      return {};
    }
    Suspend await_transform(WaitWhile w) {
      wait = WaitKind::Until;
      condition = std::move(w.condition);
      negate = true;
      return {};
    }
    /// co_await OtherRoutine(): runs it as a routine of the same component and waits for its end.
    Suspend await_transform(Routine&& r) {
      wait = WaitKind::Child;
      child = r.Release();
      return {};
    }
    /// co_await a handle from StartRoutine: waits until that routine has ended.
    Suspend await_transform(RoutineHandle h) {
      wait = WaitKind::Child;
      child = nullptr;
      waitId = h.id;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, nullptr); }
  bool valid() const { return bool(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

}  // namespace ronda
