/*
 * Turns keys, pad buttons and the stick into at most one unit step per call, with up winning over
 * down, then left, then right. Read finds a fresh stick push by comparing the axes with those kept
 * from its last call, so it has to run each frame. With repeat on, it remembers the last step and
 * asks Held whether that direction is still down.
 */
#include "game/ui/menu_steps.h"

#include "engine/input/input.h"
#include "game/core/key_bindings.h"

namespace ronda {

namespace {
constexpr float kStickPress = 0.6f;  // a stick pushed this far counts as one step
}

Vector2 MenuSteps::Held(const InputManager& in) const {
  auto held = [&](KeyCode key, const char* button) {
    return in.GetKey(key) || in.GetButton(button);
  };
  float sx = in.GetAxisRaw("Horizontal"), sy = in.GetAxisRaw("Vertical");
  if (held(Keys::MenuUp, "UIUp") || sy > kStickPress) return {0, 1};
  if (held(Keys::MenuDown, "UIDown") || sy < -kStickPress) return {0, -1};
  if (held(Keys::MenuLeft, "UILeft") || sx < -kStickPress) return {-1, 0};
  if (held(Keys::MenuRight, "UIRight") || sx > kStickPress) return {1, 0};
  return {0, 0};
}

Vector2 MenuSteps::Read(const InputManager& in, float dt) {
  auto pressed = [&](KeyCode key, const char* button) {
    return in.GetKeyDown(key) || in.GetButtonDown(button);
  };
  float sx = in.GetAxisRaw("Horizontal"), sy = in.GetAxisRaw("Vertical");
  bool stickRight = sx > kStickPress && stickX_ <= kStickPress,
       stickLeft = sx < -kStickPress && stickX_ >= -kStickPress;
  bool stickUp = sy > kStickPress && stickY_ <= kStickPress,
       stickDown = sy < -kStickPress && stickY_ >= -kStickPress;
  // Kept even when no step results: a stick resting at 0.9 steps once and must fall back to 0.6 or
  // less before it can step that way again.
  stickX_ = sx;
  stickY_ = sy;
  // Keys that also drive the stick axes count once, as keys.
  bool keyHorizontal = in.GetKey(Keys::MenuLeft) || in.GetKey(Keys::MenuRight);
  bool keyVertical = in.GetKey(Keys::MenuUp) || in.GetKey(Keys::MenuDown);
  Vector2 step(0, 0);
  if (pressed(Keys::MenuUp, "UIUp") || (stickUp && !keyVertical))
    step = {0, 1};
  else if (pressed(Keys::MenuDown, "UIDown") || (stickDown && !keyVertical))
    step = {0, -1};
  else if (pressed(Keys::MenuLeft, "UILeft") || (stickLeft && !keyHorizontal))
    step = {-1, 0};
  else if (pressed(Keys::MenuRight, "UIRight") || (stickRight && !keyHorizontal))
    step = {1, 0};
  if (!repeat_) return step;
  if (step != Vector2(0, 0)) {
    held_ = step;
    heldFor_ = 0;
    nextRepeat_ = kRepeatDelay;
    return step;
  }
  // Letting go or changing direction ends the repeat until a fresh press.
  if (held_ == Vector2(0, 0) || Held(in) != held_) {
    held_ = {0, 0};
    return step;
  }
  heldFor_ += dt;
  if (heldFor_ < nextRepeat_) return step;
  // Repeats fall due at 0.4, 0.5, 0.6 seconds; a long frame yields one step, not several.
  nextRepeat_ += kRepeatEvery;
  return held_;
}

}  // namespace ronda
