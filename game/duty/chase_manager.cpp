#include "game/duty/chase_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/traffic/traffic_car_driver.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/car_busted_bar.h"

namespace ronda {

namespace {
// Puts a car on a lane place, body and all, standing still.
void PutOnLane(GameObject& car, TrafficNavigation& nav) {
  Vector3 tangent;
  Vector3 p = nav.PointAhead(0, &tangent) + Vector3(0, 0.3f, 0);
  Quaternion q = Quat::LookRotation(tangent);
  car.transform().SetPositionAndRotation(p, q);
  if (auto* body = car.GetComponent<Rigidbody>()) {
    body->SetPosition(p);
    body->SetRotation(q);
    body->SetVelocity(Vec3::zero);
    body->SetAngularVelocity(Vec3::zero);
  }
}
}  // namespace

void ChaseManager::Start() {
  int mode = GameManager::Instance ? GameManager::Instance->gameMode : -1;
  if (mode != GameModes::Chase || OnlineState::IsOnline()) {
    gameObject().SetActive(false);
    return;
  }
  // The cars were put on their lanes while the city was built, before the
  // lane graph's manager was awake to tell them their turns: ask again.
  for (const FleeingCar& f : fleeingCars)
    if (f.car)
      if (auto* nav = f.car->GetComponent<TrafficNavigation>(); nav && f.startLane >= 0) {
        nav->PlaceOn(f.startLane, 0, 0);
        nav->Advance(f.startAlong);
        PutOnLane(*f.car, *nav);
      }
}

void ChaseManager::Update() {
  bool running = GameManager::Instance && GameManager::Instance->isMissionStarted;
  if (running && !missionWasRunning_) ResetCars();
  missionWasRunning_ = running;
}

void ChaseManager::ResetCars() {
  for (const FleeingCar& f : fleeingCars) {
    GameObject* car = f.car.get();
    if (!car || f.circuit < 0 || f.circuit >= int(waypointCircuits.size())) continue;
    const WaypointCircuit& c = waypointCircuits[size_t(f.circuit)];
    // A car still in the chase keeps driving; a busted one comes back.
    if (car->activeSelf()) continue;
    if (TrafficManager::Instance && !c.lanes.empty())
      if (auto* nav = car->GetComponent<TrafficNavigation>()) {
        nav->PlaceOn(f.startLane >= 0 ? f.startLane : c.lanes.front(), 0, 0);
        nav->Advance(f.startAlong);
        PutOnLane(*car, *nav);
      }
    car->SetActive(true);
  }
}

std::vector<CarBustedBar*> ChaseManager::Bars() const {
  std::vector<CarBustedBar*> out;
  for (const FleeingCar& f : fleeingCars)
    if (f.car && f.car->activeInHierarchy())
      if (auto* bar = f.car->GetComponent<CarBustedBar>()) out.push_back(bar);
  return out;
}

}  // namespace ronda
