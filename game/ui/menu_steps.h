#pragma once
// The direction a player steps through a menu this frame: the arrow keys, the
// pad's cross ("UIUp", "UIDown", "UILeft", "UIRight") or the pad's left stick
// pushed past most of its travel (once per push). Read it once a frame, inside
// the caller's InputManager::MenuReads scope when a question may be open.
#include "engine/core/math.h"

namespace ronda {

class InputManager;

class MenuSteps {
 public:
  /// (0, 1) up, (0, -1) down, (-1, 0) left, (1, 0) right, or (0, 0).
  Vector2 Read(const InputManager& in);

 private:
  float stickX_ = 0, stickY_ = 0;
};

}  // namespace ronda
