#pragma once
// The direction a player steps through a menu this frame: the arrow keys, the
// pad's cross ("UIUp", "UIDown", "UILeft", "UIRight") or the pad's left stick
// pushed past most of its travel (once per push). With repeat on, a direction
// held longer than kRepeatDelay steps again every kRepeatEvery seconds. Read
// it once a frame, inside the caller's InputManager::MenuReads scope when a
// question may be open.
#include "engine/core/math.h"

namespace ronda {

class InputManager;

class MenuSteps {
 public:
  static constexpr float kRepeatDelay = 0.4f;  // seconds
  static constexpr float kRepeatEvery = 0.1f;  // seconds

  explicit MenuSteps(bool repeat = false) : repeat_(repeat) {}
  /// (0, 1) up, (0, -1) down, (-1, 0) left, (1, 0) right, or (0, 0);
  /// `dt` is the frame's unscaled length, for the repeat.
  Vector2 Read(const InputManager& in, float dt = 0);

 private:
  Vector2 Held(const InputManager& in) const;
  bool repeat_;
  float stickX_ = 0, stickY_ = 0;
  Vector2 held_{0, 0};
  float heldFor_ = 0, nextRepeat_ = 0;
};

}  // namespace ronda
