#pragma once
// The procedural motions of the humanoid rig. Each takes the cycle phase
// (0..1) and returns a rest-relative pose; cyclic ones repeat at phase 1.
// Directions are (x strafe right, y forward); the length of `dir` is ignored,
// `pace` is 0 for standing, 0.5 for walking and 1 for running.
#include "engine/anim/humanoid.h"

namespace ronda::HumanPoses {

/// Height of the hips above the character's origin in the seated poses: the
/// seat point a vehicle gives is the top of its cushion.
inline constexpr float kSeatHipsHeight = 0.1f;

HumanPose Idle(float phase);
HumanPose Stride(float phase, Vector2 dir, float pace);
inline HumanPose Walk(float phase) { return Stride(phase, {0, 1}, 0.5f); }
inline HumanPose Run(float phase) { return Stride(phase, {0, 1}, 1.0f); }
/// Crouched, creeping in `dir` (zero: still).
HumanPose Crouch(float phase, Vector2 dir);
/// In the air: legs tucked, arms out.
HumanPose Jump(float phase);
/// The pistol held out with both hands, with the legs of a stride in `dir`.
HumanPose Aim(float phase, Vector2 dir = {0, 0}, bool crouched = false);
/// One recoil kick on top of the aim pose (not cyclic).
HumanPose PistolRecoil(float phase);
/// Directing traffic: left palm held out to stop, right arm waving through.
HumanPose TrafficDirecting(float phase);
/// Sitting at a steering wheel; `restHipsHeight` is the rig's standing hips height.
HumanPose SeatedCar(float restHipsHeight = 0.95f);
/// Sitting astride a motorbike, leaning forward.
HumanPose SeatedBike(float restHipsHeight = 0.95f);

}  // namespace ronda::HumanPoses
