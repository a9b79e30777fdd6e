#pragma once
// The on-screen driving and on-foot controls of the city HUD and the states
// they show. Every control feeds the same virtual button or axis its object is
// named after ("Jump", "SeinLeft", "Sirine3", ...), the one the keys feed, so
// the pictures follow the vehicle whichever way it was switched: each frame
// (and when the player gets in) the buttons copy the driven vehicle's states.
//
// The driving set shows while the player sits in a vehicle, the on-foot set
// otherwise; one steering set (wheel, arrows or tilt) is shown by the game's
// set-up from "SteerMode".
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class UIEffects;
class VehicleEvents;
class VehicleVisualEffects;

class HudControls : public Component {
 public:
  /// A button whose picture shows a state of the driven vehicle: state i shows
  /// picture i of the button (and of its icon, when the icon changes too).
  struct VehicleButton {
    Ref<UIEffects> effect;
    Ref<UIEffects> icon;  // may be empty
    std::function<int(const VehicleVisualEffects&)> state;
  };
  std::vector<VehicleButton> vehicleButtons;
  /// The camera button: its number is the follow camera's view + 1.
  Ref<UIEffects> cameraEffect;
  /// Usable only while the driven vehicle lets the driver out (slow, handbrake on).
  Ref<UIEffects> exitCarEffect;
  /// The crouch button shows the officer's latched crouch.
  Ref<UIEffects> crouchEffect;
  Ref<GameObject> drivingControls, onFootControls;
  /// The steering sets by "SteerMode": wheel, arrows, tilt.
  std::vector<Ref<GameObject>> steerSets;

  /// The usable (white, touchable) or grey look of a HUD button, its icon greyed too.
  static void SetUsable(UIEffects* button, bool usable);

  /// Shows the driving or the on-foot set and copies the vehicle's states.
  void ShowVehicle(VehicleEvents* vehicle, bool driving);
  void Refresh();
  VehicleVisualEffects* vehicle() const { return vehicle_.get(); }
  bool driving() const { return driving_; }

 protected:
  void LateUpdate() override { Refresh(); }

 private:
  Ref<VehicleVisualEffects> vehicle_;
  bool driving_ = false;
};

}  // namespace ronda
