#include "game/player/player_inputs.h"

#include <string_view>

#include "engine/input/input.h"
#include "game/core/key_bindings.h"

namespace ronda {

void PlayerInputs::Update() {
  horizontal = Input::GetAxis("Horizontal");
  vertical = Input::GetAxis("Vertical");
  horizontalRaw = Input::GetAxisRaw("Horizontal");
  verticalRaw = Input::GetAxisRaw("Vertical");
  jumping = Input::GetKeyDown(Keys::Jump) || Input::GetButtonDown("Jump");
  equipPolantas = Input::GetButtonDown("EquipPolantas");
  equipPistolHS9 = Input::GetButtonDown("EquipPistolHS9");
  aiming = Input::GetButtonDown("Aim");
  shooting = Input::GetButtonDown("Shoot");
  if (Input::GetButtonDown("Crouch")) crouching = !crouching;

  InputManager& in = Input::Get();
  for (size_t i = 0; i < kKeyButtons.size(); ++i) {
    // Two keys may hold one button (Aim): it is held while either is.
    bool held = false;
    for (const KeyButton& kb : kKeyButtons)
      if (std::string_view(kb.button) == kKeyButtons[i].button) held = held || in.GetKey(kb.key);
    if (held == keyHeld_[i]) continue;
    keyHeld_[i] = held;
    in.SetVirtualButton(kKeyButtons[i].button, held, InputSource::Device);
  }
}

void PlayerInputs::OnDisable() {
  // A key held while the officer goes away must not stay pressed.
  InputManager& in = world().Get<InputManager>();
  for (size_t i = 0; i < kKeyButtons.size(); ++i) {
    if (!keyHeld_[i]) continue;
    keyHeld_[i] = false;
    in.SetVirtualButton(kKeyButtons[i].button, false, InputSource::Device);
  }
}

}  // namespace ronda
