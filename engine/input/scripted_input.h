#pragma once
// Scripted input for tests and automation: presses, timed holds and axis values
// that go through the same InputManager paths as real devices.
//
//   auto& in = world.Get<ScriptedInput>();
//   in.SetAxis("Vertical", 1.0f, 2.0f);  // hold Vertical at 1 for 2 s
//   in.Press("I");                       // down next frame, up the frame after
//
// Names are resolved as a key first ("I", "Space", "Keypad1", "page up"), then
// as a virtual button ("Jump", "EnterCar"); "key:" or "button:" forces one.
// Durations count unscaled time from the next frame on: holding for 2 s at
// 30 frames per second keeps the control down for exactly 60 frames.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ronda {

class ScriptedInput : public WorldSystem {
 public:
  explicit ScriptedInput(World& world);

  /// Down in the next frame, up in the one after. False (with `error`) for a
  /// name that is an axis or empty.
  bool Press(std::string_view name, std::string* error = nullptr);
  /// Holds for `seconds`, or until Release when `seconds` < 0.
  bool Hold(std::string_view name, float seconds = -1.0f, std::string* error = nullptr);
  bool Release(std::string_view name, std::string* error = nullptr);
  /// Sets an axis now; back to 0 after `seconds` unless `seconds` < 0.
  void SetAxis(std::string_view name, float value, float seconds = -1.0f);
  /// Device tilt in gravity units for `seconds` (< 0: until ClearTilt).
  void SetTilt(Vector3 gravityUnits, float seconds = -1.0f);
  void ClearTilt();
  /// Releases everything the script holds.
  void ReleaseAll();
  /// Timed holds and axes still running.
  size_t ActiveCount() const { return timers_.size() + expired_.size(); }

  void BeginFrame() override;
  void EndFrame() override;

 private:
  struct Target {
    bool isKey = false;
    KeyCode key = KeyCode::None;
    std::string button;
  };
  enum class TimerKind { Hold, Axis, Tilt };
  struct Timer {
    TimerKind kind;
    Target target;     // Hold
    std::string axis;  // Axis
    double seconds = 0;
    double elapsed = 0;
    int createdFrame = 0;
  };

  bool Resolve(std::string_view name, Target& out, std::string* error) const;
  void Set(const Target& t, bool held);
  void DropTimers(TimerKind kind, const Target* target, std::string_view axis);

  World& world_;
  InputManager& input_;
  std::vector<Timer> timers_;
  std::vector<Timer> expired_;  // axis and tilt resets for the next frame
};

}  // namespace ronda
