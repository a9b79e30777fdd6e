#pragma once
// One snapshot of the officer's controls per frame: the touch-input layer's
// axes and buttons ("Horizontal", "Vertical", "Jump", "EquipPolantas",
// "EquipPistolHS9", "Aim", "Shoot", "Crouch"). Buttons are edges: true only in
// the frame of the press. Crouching is a latch flipped by each press.
//
// Keyboard: Space jumps (read directly). The other officer keys are fed into
// the virtual buttons of the same name, so everything that reads a button
// (the follow camera reads "Aim") sees them the same way, one frame later:
//   V "Crouch", T or the right mouse button "Aim", F "Shoot",
//   1 "EquipPistolHS9", U "EquipPolantas" (the keys are in key_bindings.h).
#include <array>

#include "engine/core/component.h"
#include "engine/input/key_code.h"
#include "game/core/key_bindings.h"

namespace ronda {

class PlayerInputs : public Component {
 public:
  float vertical = 0;
  float horizontal = 0;
  float verticalRaw = 0;
  float horizontalRaw = 0;
  bool jumping = false;
  bool equipPolantas = false;
  bool equipPistolHS9 = false;
  bool aiming = false;
  bool shooting = false;
  bool crouching = false;
  /// Set by a traffic light while the officer stands in its volume.
  bool trafficControl = false;

  float Vertical() const { return vertical; }
  float Horizontal() const { return horizontal; }
  float VerticalRaw() const { return verticalRaw; }
  float HorizontalRaw() const { return horizontalRaw; }
  bool Jumping() const { return jumping; }
  bool EquipPolantas() const { return equipPolantas; }
  bool EquipPistolHS9() const { return equipPistolHS9; }
  bool Aiming() const { return aiming; }
  bool Shooting() const { return shooting; }
  bool Crouching() const { return crouching; }
  bool TrafficControl() const { return trafficControl; }
  void SetTrafficControl(bool on) { trafficControl = on; }

  struct KeyButton {
    KeyCode key;
    const char* button;
  };
  /// The officer's keys and the virtual buttons they hold.
  static constexpr std::array<KeyButton, 6> kKeyButtons = {{
      {Keys::Crouch, "Crouch"},
      {Keys::Aim, "Aim"},
      {Keys::AimMouse, "Aim"},
      {Keys::Shoot, "Shoot"},
      {Keys::EquipPistolHS9, "EquipPistolHS9"},
      {Keys::EquipPolantas, "EquipPolantas"},
  }};

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  std::array<bool, kKeyButtons.size()> keyHeld_{};
};

}  // namespace ronda
