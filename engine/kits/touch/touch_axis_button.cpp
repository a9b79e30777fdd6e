/*
 * Turns one finger's press into a virtual axis value: both pointer handlers and disabling end in
 * Set, which writes value_ or 0.
 */
#include "engine/kits/touch/touch_axis_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ronda {

void TouchAxisButton::SetAxis(std::string name, float value) {
  // Zeroes the old axis while its name is still known; the finger must then press again.
  if (held_) Set(false);
  axis_ = std::move(name);
  value_ = value;
}

void TouchAxisButton::OnPointerDown(PointerEventData& e) {
  if (held_) return;
  pointer_ = e.pointerId;
  Set(true);
}

void TouchAxisButton::OnPointerUp(PointerEventData& e) {
  if (held_ && e.pointerId == pointer_) Set(false);
}

void TouchAxisButton::OnDisable() {
  if (held_) Set(false);
}

void TouchAxisButton::Set(bool held) {
  held_ = held;
  if (!axis_.empty()) world().Get<InputManager>().SetVirtualAxis(axis_, held ? value_ : 0.0f);
}

}  // namespace ronda
