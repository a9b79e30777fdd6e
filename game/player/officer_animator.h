#pragma once
// The officer's animator controller: the contract PlayerAnimations writes to.
//
// Parameters: floats "horizontal", "vertical"; bools "isJumping", "isAiming",
// "isEnterCar", "isCrouching", "isControlTraffic" and "isMotorbike".
// Base layer (IK pass on), chosen in priority order: "Drive" (in a car),
// "Ride" (on a motorbike), "Jump", "Crouch Aim", "Crouch", "Aim",
// "Traffic Control", "Locomotion" (blend tree on horizontal/vertical).
// Layer 1 "Shoot" (arms and chest): "Empty", and the recoil
// "Pistol Shoot Mask_fb" that returns to "Empty" when it ends.
// Clip events: "Step" at each foot plant, "Jump" on take-off, "Shoot" on the
// recoil.
#include "engine/anim/animator_controller.h"

namespace ronda {

AnimatorControllerPtr OfficerAnimatorController();

}  // namespace ronda
