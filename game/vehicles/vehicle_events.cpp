/*
 * Connects a vehicle's trigger area, controls and collisions to the game's event hub. Trigger
 * callbacks record whether the player stands at the vehicle and publish what is possible; Update
 * turns a key press into an enter or exit event. That event comes back through the subscription
 * made in OnEnable and sets vehicleOccupied on the effects component, which CanEnter and CanExit
 * then read. Collisions are handled separately and report pedestrians.
 */
#include "game/vehicles/vehicle_events.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "game/core/event_system_manager.h"
#include "game/core/key_bindings.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {
// Raised through the hub's instance when there is one; the handler lists are
// static, so without one the events still reach their subscribers.
void RaiseEnterExit(VehicleEvents* v, bool enter) {
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnAnyPlayerEnterExitCar(v, enter);
  else
    EventSystemManager::onAnyPlayerEnterExitCar.Invoke(v, enter);
}
void RaiseCanEnter(bool can) {
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnAnyPlayerCanEnterCar(can);
  else
    EventSystemManager::onAnyPlayerCanEnterCar.Invoke(can);
}
void RaiseCanExit(bool can) {
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnAnyPlayerCanExitCar(can);
  else
    EventSystemManager::onAnyPlayerCanExitCar.Invoke(can);
}
}  // namespace

void VehicleEvents::Awake() { vehicleVisualEffects = GetComponent<VehicleVisualEffects>(); }

void VehicleEvents::OnEnable() {
  EventSystemManager::onAnyPlayerEnterExitCar.Add(this, &VehicleEvents::OnAnyPlayerEnterExitCar);
  EventSystemManager::onWeatherRain.Add(this, &VehicleEvents::OnWeatherRain);
}

void VehicleEvents::OnDisable() {
  // Mirrors OnEnable, so the hub's static lists do not keep a pointer to a disabled vehicle.
  EventSystemManager::onAnyPlayerEnterExitCar.Remove(this, &VehicleEvents::OnAnyPlayerEnterExitCar);
  EventSystemManager::onWeatherRain.Remove(this, &VehicleEvents::OnWeatherRain);
}

bool VehicleEvents::CanEnter() const {
  return vehicleVisualEffects && vehicleVisualEffects->CanEnterCar();
}
bool VehicleEvents::CanExit() const {
  return vehicleVisualEffects && vehicleVisualEffects->CanExitCar();
}

void VehicleEvents::OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter) {
  // The hub tells every subscribed vehicle, so the pointer test keeps one entry from marking the
  // others occupied.
  if (vehicle == this && vehicleVisualEffects) vehicleVisualEffects->vehicleOccupied = enter;
}

void VehicleEvents::OnWeatherRain(bool rain) {
  if (vehicleVisualEffects) vehicleVisualEffects->EnableWiperRender(rain);
}

void VehicleEvents::OnTriggerStay(Collider& other) {
  if (!other.CompareTag("Player")) return;
  playerInTriggerArea = true;
  // Raised again on each stay call, so the offer follows changes such as the handbrake being set
  // while the player stands here.
  RaiseCanEnter(CanEnter());
  RaiseCanExit(CanExit());
}

void VehicleEvents::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("Player")) return;
  playerInTriggerArea = false;
  RaiseCanEnter(false);
  RaiseCanExit(false);
}

void VehicleEvents::Update() {
  if (!playerInTriggerArea) return;
  if (CanEnter() && (Input::GetButtonDown("EnterCar") || Input::GetKeyDown(Keys::EnterCar)))
    RaiseEnterExit(this, true);
  // The enter event has already marked the vehicle occupied, so the same
  // frame's exit test sees the new state.
  if (CanExit() && (Input::GetButtonDown("ExitCar") || Input::GetKeyDown(Keys::ExitCar)))
    RaiseEnterExit(this, false);
}

void VehicleEvents::OnCollisionEnter(Collision& collision) {
  // isColliding lets one pedestrian through: once one is found, the remaining contacts are skipped
  // until OnCollisionExit clears the flag.
  for (const ContactPoint& cp : collision.contacts) {
    Collider* other = cp.otherCollider ? cp.otherCollider : collision.collider;
    if (!other || !other->CompareTag("TrafficCar") || isColliding) continue;
    Transform* parent = other->transform().parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    PedestrianController* found =
        grand && findPedestrian ? findPedestrian(grand->gameObject()) : nullptr;
    if (!found) continue;
    pc = found;
    isColliding = true;
    float kmh = vehicleVisualEffects ? vehicleVisualEffects->GetVehicleSpeed() : 0.0f;
    // Above 40 the speed itself is the force, so 60 gives 60; at 40 or below, and in reverse, it
    // is 5.
    float force = kmh > 40.0f ? kmh : 5.0f;
    if (EventSystemManager::Instance)
      EventSystemManager::Instance->OnPedestrianKilled(found, cp.point, force);
    else
      EventSystemManager::onPedestrianKilled.Invoke(found, cp.point, force);
  }
}

void VehicleEvents::OnCollisionExit(Collision&) {
  if (!pc) return;
  isColliding = false;
  pc = nullptr;
}

}  // namespace ronda
