/*
 * Swings the first child about its local z whenever the player's car enters or leaves. The trigger
 * handlers only choose a goal through SwingTo; Update then moves the arm each frame until the
 * swing is complete.
 */
#include "game/duty/trigger_barrier.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace ronda {

void TriggerBarrier::Start() { target_ = from_ = closeDeg; }

void TriggerBarrier::OnTriggerEnter(Collider& other) { HandleTriggerEnter(other.gameObject()); }
void TriggerBarrier::OnTriggerExit(Collider& other) { HandleTriggerExit(other.gameObject()); }

void TriggerBarrier::HandleTriggerEnter(GameObject& other) {
  if (other.CompareTag("PlayerCar")) SwingTo(openDeg);
}

void TriggerBarrier::HandleTriggerExit(GameObject& other) {
  if (other.CompareTag("PlayerCar")) SwingTo(closeDeg);
}

void TriggerBarrier::SwingTo(float deg) {
  if (transform().childCount() == 0) return;
  Transform* arm = transform().GetChild(0);
  // Starting from the arm's present angle avoids a jump when a swing is reversed midway. An arm
  // caught at 45 degrees closes from there, again taking the full timer.
  from_ = arm->localEulerAngles().z;
  target_ = deg;
  elapsed_ = 0;
  moving_ = true;
}

void TriggerBarrier::Update() {
  if (!moving_ || transform().childCount() == 0) return;
  Transform* arm = transform().GetChild(0);
  elapsed_ += Time::deltaTime();
  // A timer of zero or less finishes the swing in one frame instead of dividing by zero.
  float t = timer > 0 ? Mathf::Clamp01(elapsed_ / timer) : 1.0f;
  Vector3 e = arm->localEulerAngles();
  e.z = Mathf::LerpAngle(from_, target_, t);
  arm->SetLocalEulerAngles(e);
  if (t >= 1.0f) moving_ = false;
}

}  // namespace ronda
