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

void ChaseManager::Start() {
  int mode = GameManager::Instance ? GameManager::Instance->gameMode : -1;
  if (mode != GameModes::Chase || OnlineState::IsOnline()) gameObject().SetActive(false);
}

void ChaseManager::Update() {
  bool running = GameManager::Instance && GameManager::Instance->isMissionStarted;
  if (running && !missionWasRunning_) ResetCars();
  missionWasRunning_ = running;
}

void ChaseManager::ResetCars() {
  TrafficManager* tm = TrafficManager::Instance;
  for (const FleeingCar& f : fleeingCars) {
    GameObject* car = f.car.get();
    if (!car || f.circuit < 0 || f.circuit >= int(waypointCircuits.size())) continue;
    const WaypointCircuit& c = waypointCircuits[size_t(f.circuit)];
    auto* bar = car->GetComponent<CarBustedBar>();
    // A car still in the chase keeps driving; a busted one comes back.
    if (car->activeSelf() && bar && !bar->isBusted) continue;
    if (tm && !c.lanes.empty()) {
      if (auto* nav = car->GetComponent<TrafficNavigation>()) {
        nav->PlaceOn(f.startLane >= 0 ? f.startLane : c.lanes.front(), 0, 0);
        Vector3 tangent;
        Vector3 p = nav->PointAhead(0, &tangent);
        car->transform().SetPositionAndRotation(p + Vector3(0, 0.3f, 0), Quat::LookRotation(tangent));
      }
    }
    if (auto* body = car->GetComponent<Rigidbody>()) {
      body->SetVelocity(Vec3::zero);
      body->SetAngularVelocity(Vec3::zero);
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
