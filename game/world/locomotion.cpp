/*
 * Feeds the animator's three floats one frame at a time. The state on layer 0 picks each float's
 * damping time, and Damp eases from the value the animator holds now, so no smoothing history is
 * kept here.
 */
#include "game/world/locomotion.h"

#include <cmath>

#include "engine/anim/animator.h"

namespace ronda {

float Locomotion::Damp(float current, float target, float dampTime, float dt) {
  if (dampTime <= 0 || dt <= 0) return dampTime <= 0 ? target : current;
  // Exponential approach: the gap shrinks by e^-1 every dampTime seconds.
  return target + (current - target) * std::exp(-dt / dampTime);
}

void Locomotion::Do(float speed, float direction, float dt) {
  if (!animator_) return;
  AnimatorStateInfo state = animator_->GetCurrentAnimatorStateInfo(0);
  bool inTransition = animator_->IsInTransition(0);
  float speedDamp = state.IsName("Locomotion.Idle") ? 0.0f : speedDampTime;
  float angularDamp =
      state.IsName("Locomotion.WalkRun") || inTransition ? angularSpeedDampTime : 0.0f;
  bool turning = state.IsName("Locomotion.TurnOnSpot") ||
                 state.IsName("Locomotion.PlantNTurnLeft") ||
                 state.IsName("Locomotion.PlantNTurnRight");
  // A million seconds of damping holds the direction practically still, so a turn already playing
  // keeps the angle it began with.
  float directionDamp = turning || inTransition ? 1000000.0f : 0.0f;

  // Degrees become degrees per second: 45 over a response time of 0.2 s asks for 225.
  float angularSpeed = direction / directionResponseTime;
  animator_->SetFloat(speedParam, Damp(animator_->GetFloat(speedParam), speed, speedDamp, dt));
  animator_->SetFloat(angularSpeedParam,
                      Damp(animator_->GetFloat(angularSpeedParam), angularSpeed, angularDamp, dt));
  animator_->SetFloat(directionParam,
                      Damp(animator_->GetFloat(directionParam), direction, directionDamp, dt));
}

}  // namespace ronda
