/*
 * Times one button across frames: reaching the limit fires the long press while it is still held,
 * and a release fires the short one only if that has not happened.
 */
#include "game/ui/pad_start_button.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ronda {

void PadStartButton::Update() {
  InputManager& in = Input::Get();
  bool held = in.GetButton("PadStart");
  if (held) {
    heldFor_ = wasHeld_ ? heldFor_ + world().time().unscaledDeltaTime : 0.0f;
    if (!longDone_ && heldFor_ >= kLongPress) {
      longDone_ = true;
      in.PressVirtualButton("MainMenu", InputSource::Gamepad);
    }
  } else if (wasHeld_) {
    if (!longDone_) in.PressVirtualButton("Engine", InputSource::Gamepad);
    longDone_ = false;
    heldFor_ = 0;
  }
  wasHeld_ = held;
}

}  // namespace ronda
