/*
 * Runs a mission's start marker and the services its mission calls on. The volume callbacks record
 * who is inside and report the car, but not the officer on foot, to the hub. Starting a mission is
 * left to others, who switch the marker, place player and vehicle, and poll the lost cars through
 * the public methods. Update only animates the arrows.
 */
#include "game/duty/trigger_mission.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"

namespace ronda {

void TriggerMission::Awake() {
  if (!boxCollider) boxCollider = GetComponent<BoxCollider>();
  if (bound) bound->SetActive(false);
}

void TriggerMission::OnTriggerEnter(Collider& other) { HandleTriggerEnter(other.gameObject()); }
void TriggerMission::OnTriggerExit(Collider& other) { HandleTriggerExit(other.gameObject()); }

void TriggerMission::Start() {
  // Read before animate_ lets Update move the arrow, so the bob has a fixed lower end.
  if (arrowT1) arrowBaseY_ = arrowT1->transform().localPosition().y;
  animate_ = true;
}

void TriggerMission::Update() {
  if (!animate_) return;
  float dt = Time::deltaTime();
  if (rotateTime > 0) {
    // 90 degrees over 5 seconds is 18 degrees a second; the two arrows turn in opposite
    // directions.
    float step = rotateDegree / rotateTime * dt;
    spin_ += step;
    if (arrowT1) arrowT1->transform().Rotate(Vec3::down * step);
    if (arrowT2) arrowT2->transform().Rotate(Vec3::up * step);
  }
  if (arrowT1 && yTime > 0) {
    // Up to yValue over yTime, then back, forever.
    bobClock_ += dt;
    // yValue is a local height, not an offset. With yTime 5, a clock of 7.5 s gives 1.5, which
    // folds back to 0.5: from a base of 0.2 towards 0.5 the arrow is at 0.35, on its way down.
    float t = Mathf::PingPong(bobClock_ / yTime, 1.0f);
    Vector3 p = arrowT1->transform().localPosition();
    p.y = Mathf::LerpUnclamped(arrowBaseY_, yValue, t);
    arrowT1->transform().SetLocalPosition(p);
  }
}

void TriggerMission::EnableTrigger(bool enable) {
  if (arrowT1) arrowT1->SetActive(enable);
  if (arrowT2) arrowT2->SetActive(enable);
  if (boxCollider) boxCollider->SetEnabled(enable);
  if (bound) bound->SetActive(!enable);
  if (container) container->SetActive(!enable);
}

void TriggerMission::EnableDisableTriggerMissions(bool enable) {
  for (auto& t : triggerMissions) {
    if (!t) continue;
    if (enable)
      t->gameObject().SetActive(true);
    else if (t.get() != this)
      t->gameObject().SetActive(false);
  }
}

void TriggerMission::MovePlayerToSpawnPosition(Transform* player) {
  // Recorded at once, even if there is no raidPos and the routine then ends without moving him.
  if (player) playerTrans = &player->gameObject();
  if (player) StartRoutine(MovePlayerRoutine(player));
}

Routine TriggerMission::MovePlayerRoutine(Transform* player) {
  if (!raidPos) co_return;
  // The animation rests while the officer is put down, so it does not carry
  // him on from where he stood.
  Ref<Animator> animator = player->gameObject().GetComponentInChildren<Animator>(true);
  if (animator) animator->SetEnabled(false);
  player->SetPositionAndRotation(raidPos->transform().position(), raidPos->transform().rotation());
  co_await WaitForSeconds(1.5f);
  if (animator) animator->SetEnabled(true);
}

void TriggerMission::MoveVehicleToSpawnPosition() {
  if (!movePos) return;
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->PlayerVehicle()) return;
  GameObject* vehicle = gm->PlayerVehicle();
  vehicle->transform().SetPositionAndRotation(movePos->transform().position(),
                                              movePos->transform().rotation());
  // Changing the position does not by itself end the vehicle's motion, so each component that can
  // stop it is told to.
  for (IVehicleStop* stop : vehicle->GetComponents<IVehicleStop>()) stop->StopVehicle();
}

int TriggerMission::CarLostCount() const {
  int lost = 0;
  // Empty entries and components without IEscortDistance are not counted.
  for (const auto& c : carAIDistances)
    if (auto* d = As<IEscortDistance>(c); d && d->IsStuck()) ++lost;
  return lost;
}

void TriggerMission::HandleTriggerEnter(GameObject& other) {
  if (other.CompareTag("PlayerCar")) {
    // Set before the event is sent, and cleared before it on exit, so handlers see the current
    // state.
    vehicleTrans = &other;
    if (EventSystemManager::Instance)
      EventSystemManager::Instance->OnPlayerTriggerMission(this, true);
  } else if (other.CompareTag("Player")) {
    playerTrans = &other;
  }
}

void TriggerMission::HandleTriggerExit(GameObject& other) {
  if (other.CompareTag("PlayerCar")) {
    vehicleTrans = nullptr;
    if (EventSystemManager::Instance)
      EventSystemManager::Instance->OnPlayerTriggerMission(this, false);
  } else if (other.CompareTag("Player")) {
    playerTrans = nullptr;
  }
}

}  // namespace ronda
