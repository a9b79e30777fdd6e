/*
 * Measures a car's distance to the player's vehicle on every update to decide whether it is stuck,
 * and restores its first pose when disabled.
 */
#include "game/world/car_ai_distance.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"

namespace ronda {

void CarAIDistance::Awake() {
  startPosition = transform().position();
  startRotation = transform().rotation();
}

void CarAIDistance::OnEnable() {
  distance = 0;
  stuck = false;
}

void CarAIDistance::OnDisable() {
  transform().SetPositionAndRotation(startPosition, startRotation);
  if (auto* rb = GetComponent<Rigidbody>()) {
    // Without this the car would carry its old motion on from the restored place.
    rb->SetVelocity(Vec3::zero);
    rb->SetAngularVelocity(Vec3::zero);
  }
}

void CarAIDistance::Measure() {
  GameManager* gm = GameManager::Instance;
  GameObject* pv = gm ? gm->PlayerVehicle() : nullptr;
  // Without a player vehicle the last distance and stuck value stand.
  if (!pv) return;
  distance = Vec3::Distance(transform().position(), pv->transform().position());
  stuck = distance > maxDistance;
}

}  // namespace ronda
