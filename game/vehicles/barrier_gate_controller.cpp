/*
 * Turns the player car's trigger contacts into gate events and answers such events by swinging the
 * arm. The trigger handlers do not move the arm themselves: the event returns through OnEnterGate
 * or OnExitGate, where the id decides whether this gate reacts. Start subscribes and OnDestroy
 * unsubscribes.
 */
#include "game/vehicles/barrier_gate_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/core/event_system_manager.h"

namespace ronda {

void BarrierGateController::Start() {
  EventSystemManager::onEnterBarrierGate.Add(this, &BarrierGateController::OnEnterGate);
  EventSystemManager::onExitBarrierGate.Add(this, &BarrierGateController::OnExitGate);
  listening_ = true;
}

void BarrierGateController::OnDestroy() {
  // A component destroyed before Start has no handlers to remove.
  if (!listening_) return;
  // The events are static and outlive this component, so a handler left behind would be called on
  // a destroyed object.
  EventSystemManager::onEnterBarrierGate.Remove(this, &BarrierGateController::OnEnterGate);
  EventSystemManager::onExitBarrierGate.Remove(this, &BarrierGateController::OnExitGate);
}

void BarrierGateController::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("PlayerCar")) return;
  // Without a hub instance the static event is raised directly, so the gates still respond.
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnEnterBarrierGate(gateId);
  else
    EventSystemManager::onEnterBarrierGate.Invoke(gateId);
}

void BarrierGateController::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("PlayerCar")) return;
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnExitBarrierGate(gateId);
  else
    EventSystemManager::onExitBarrierGate.Invoke(gateId);
}

void BarrierGateController::OnEnterGate(int id) {
  if (id == gateId) Swing(rotateTo);
}

void BarrierGateController::OnExitGate(int id) {
  // Closed means zero local rotation, so the arm has to be set up with that as its resting pose.
  if (id == gateId) Swing(Vec3::zero);
}

void BarrierGateController::Swing(const Vector3& to) {
  if (!gateObject) return;
  auto& tweens = world().Get<TweenSystem>();
  // Cancelled first, so a car leaving during the opening swing does not leave two tweens turning
  // the same arm.
  tweens.Cancel(*gateObject);
  tweens.RotateLocal(*gateObject, to, kSwingTime).SetEase(EaseType::OutQuart);
}

}  // namespace ronda
