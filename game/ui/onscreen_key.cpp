/*
 * Passes pointer events on to the keyboard, where a left click presses the key.
 */
#include "game/ui/onscreen_key.h"

#include "game/ui/onscreen_keyboard.h"

namespace ronda {

void OnScreenKey::OnPointerDown(PointerEventData&) {
  // Changed before Refresh, which reads it to colour the key.
  held_ = true;
  if (keyboard) keyboard->Refresh();
}

void OnScreenKey::OnPointerUp(PointerEventData&) {
  held_ = false;
  if (keyboard) keyboard->Refresh();
}

void OnScreenKey::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (keyboard) keyboard->Press(index);
}

}  // namespace ronda
