#include "game/ui/menu_steps.h"

#include "engine/input/input.h"
#include "game/core/key_bindings.h"

namespace ronda {

namespace {
constexpr float kStickPress = 0.6f;  // a stick pushed this far counts as one step
}

Vector2 MenuSteps::Read(const InputManager& in) {
  auto pressed = [&](KeyCode key, const char* button) {
    return in.GetKeyDown(key) || in.GetButtonDown(button);
  };
  float sx = in.GetAxisRaw("Horizontal"), sy = in.GetAxisRaw("Vertical");
  bool stickRight = sx > kStickPress && stickX_ <= kStickPress,
       stickLeft = sx < -kStickPress && stickX_ >= -kStickPress;
  bool stickUp = sy > kStickPress && stickY_ <= kStickPress,
       stickDown = sy < -kStickPress && stickY_ >= -kStickPress;
  stickX_ = sx;
  stickY_ = sy;
  // Keys that also drive the stick axes count once, as keys.
  bool keyHorizontal = in.GetKey(Keys::MenuLeft) || in.GetKey(Keys::MenuRight);
  bool keyVertical = in.GetKey(Keys::MenuUp) || in.GetKey(Keys::MenuDown);
  if (pressed(Keys::MenuUp, "UIUp") || (stickUp && !keyVertical)) return {0, 1};
  if (pressed(Keys::MenuDown, "UIDown") || (stickDown && !keyVertical)) return {0, -1};
  if (pressed(Keys::MenuLeft, "UILeft") || (stickLeft && !keyHorizontal)) return {-1, 0};
  if (pressed(Keys::MenuRight, "UIRight") || (stickRight && !keyHorizontal)) return {1, 0};
  return {0, 0};
}

}  // namespace ronda
