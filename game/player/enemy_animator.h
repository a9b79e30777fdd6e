#pragma once
// The enemies' animator controller: what EnemyAnimations and EnemyShoots
// write. Parameters: float "horizontal" (the walking input, either axis),
// bools "isJumping", "isAiming", "isCrouching", trigger "isShooting".
// Base layer: "Crouch Aim" while crouching, else "Aim" (a strafe on
// "horizontal"), "Jump" in the air. Layer 1 "Shoot": the recoil.
#include "engine/anim/animator_controller.h"

namespace ronda {

AnimatorControllerPtr EnemyAnimatorController();

}  // namespace ronda
