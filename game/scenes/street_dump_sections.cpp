// What automation scripts and bug reports see of the player's vehicle, the
// officer, the pedestrians and the chase.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_navigation.h"
#include "engine/kits/traffic/pedestrian_network.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "game/core/game_manager.h"
#include "game/duty/car_busted_bar.h"
#include "game/duty/chase_manager.h"
#include "game/player/player_health.h"
#include "game/player/player_movements.h"
#include "game/scenes/scenes.h"
#include "game/scenes/street_dump.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "game/world/pedestrian_controller.h"

namespace ronda {

nlohmann::json TrafficDumpSection();  // traffic_dump.cpp

namespace {

nlohmann::json Xyz(const Vector3& p) {
  nlohmann::json a = nlohmann::json::array();
  a.push_back(p.x);
  a.push_back(p.y);
  a.push_back(p.z);
  return a;
}

// The vehicle the player uses: the one he last entered, else the one shown.
GameObject* PlayerVehicle() {
  // The tagged search is only a fallback. It takes the first active car that has
  // VehicleVisualEffects, so other objects with the same tag are passed over.
  if (GameManager::Instance && GameManager::Instance->playerVehicle)
    return GameManager::Instance->playerVehicle.get();
  for (GameObject* go : World::Current().FindGameObjectsWithTag("PlayerCar"))
    if (go->activeInHierarchy() && go->GetComponent<VehicleVisualEffects>()) return go;
  return nullptr;
}

nlohmann::json Vehicle() {
  nlohmann::json j = nlohmann::json::object();
  AddVehicleDriving(j);
  // An object still empty means that no vehicle was found; the section then reads null, not {}.
  if (j.empty()) return nullptr;
  return j;
}

}  // namespace

// Once a vehicle is found all four keys are written, with 0 or false standing in for a missing
// component. A speed of 0 can therefore also mean that there is no VehicleVisualEffects.
void AddVehicleDriving(nlohmann::json& j) {
  GameObject* v = PlayerVehicle();
  if (!v) return;
  auto* vfx = v->GetComponent<VehicleVisualEffects>();
  j["speedKmh"] = vfx ? vfx->GetVehicleSpeed() : 0.0f;
  int gear = 0;
  if (auto* car = v->GetComponent<VehicleController>())
    gear = car->gear();
  else if (auto* bike = v->GetComponent<BikeControl>())
    gear = bike->currentGear;
  j["gear"] = gear;
  auto* input = v->GetComponent<VehicleStandardInput>();
  j["handbrake"] = input && input->IsHandbrake();
  j["position"] = Xyz(v->transform().position());
}

namespace {

nlohmann::json Officer() {
  GameObject* go = nullptr;
  if (GameManager::Instance && GameManager::Instance->playerPolice)
    go = GameManager::Instance->playerPolice.get();
  // The tag is tried only when the game manager is absent or holds no officer.
  if (!go) go = World::Current().FindWithTag("Player");
  if (!go) return nullptr;
  nlohmann::json j;
  auto* move = go->GetComponent<PlayerMovements>();
  auto* health = go->GetComponent<PlayerHealth>();
  j["inVehicle"] = move && move->InsideCar();
  // A missing PlayerHealth reads as 0, the same as no health left.
  j["health"] = health ? health->tempHealth : 0;
  j["active"] = go->activeInHierarchy();
  j["position"] = Xyz(go->transform().position());
  return j;
}

// The pedestrians: alive, walking over a crossing, waiting at a kerb.
void AddPedestrians(nlohmann::json& j) {
  int alive = 0, crossing = 0, waiting = 0;
  for (PedestrianController* pc : World::Current().FindObjectsOfType<PedestrianController>()) {
    // `doWalking` is the test for being alive here, and the rest are left out of all three counts.
    if (!pc->doWalking) continue;
    ++alive;
    if (auto* nav = pc->GetComponent<PedestrianNavigation>();
        nav && nav->network && nav->currentLink() >= 0) {
      // MustWait splits the two counts, so nobody is in both. A pedestrian on an ordinary sidewalk
      // link who need not wait adds to "pedestrians" alone.
      if (nav->network->link(nav->currentLink()).crossing >= 0 && !nav->MustWait()) ++crossing;
      if (nav->MustWait()) ++waiting;
    }
  }
  j["pedestrians"] = alive;
  j["pedestriansCrossing"] = crossing;
  j["pedestriansWaiting"] = waiting;
}

nlohmann::json Traffic() {
  // Cars, pulled-over cars and lights first, then the pedestrians.
  nlohmann::json j = TrafficDumpSection();
  // The pedestrian keys need an object to go into, so any other result, such as null, is replaced
  // by an empty one.
  if (!j.is_object()) j = nlohmann::json::object();
  AddPedestrians(j);
  return j;
}

// One busting-bar value (0..1) per fleeing car still in the chase, and where
// the cars are.
nlohmann::json Chase() {
  ChaseManager* cm = ChaseManager::Instance;
  if (!cm) return nullptr;
  nlohmann::json j;
  j["active"] = cm->gameObject().activeInHierarchy();
  j["bars"] = nlohmann::json::array();
  j["cars"] = nlohmann::json::array();
  j["distance"] = nlohmann::json::object();  // by car name: metres from the player's vehicle
  j["ahead"] = nlohmann::json::object();     // by car name: in front of the player's vehicle
  GameObject* player = PlayerVehicle();
  // This value stays in the dump when no car is ahead or there is no player vehicle, so a script
  // should read 1000000 as "none".
  float nearestAhead = 1e6f;  // metres to the nearest car in front of the player's vehicle
  int busted = 0;
  for (const auto& f : cm->fleeingCars) {
    if (!f.car) continue;
    // A car switched off counts as gone and appears in no list. An entry without a car is skipped
    // before this and is not counted at all.
    if (!f.car->activeSelf()) {
      ++busted;
      continue;
    }
    auto* bar = f.car->GetComponent<CarBustedBar>();
    // One bar and one car entry are pushed per pass, so "bars" and "cars" share their indices. A
    // car without a bar gets 0 to keep them aligned.
    j["bars"].push_back(bar ? bar->SliderValue() : 0.0f);
    nlohmann::json c;
    c["name"] = f.car->name();
    c["position"] = Xyz(f.car->transform().position());
    c["inRange"] = bar && bar->updateBar;
    if (auto* ai = f.car->GetComponent<TrafficCarAI>()) {
      // Indexed by the value of `hold`, so the names have to follow that enum in order and number.
      static const char* kHolds[] = {"none", "car", "stopPoint", "yield", "deadEnd"};
      c["hold"] = kHolds[int(ai->hold)];
      // Metres per second to km/h: 10 becomes 36.
      c["speedKmh"] = ai->currentSpeed * 3.6f;
    }
    j["cars"].push_back(c);
    if (player) {
      // Keyed by name, so "distance" and "ahead" hold one entry for each distinct car name.
      j["distance"][f.car->name()] =
          Vec3::Distance(player->transform().position(), f.car->transform().position());
      // In the vehicle's own space z points forward, so a positive z is ahead, however far to the
      // side the car is. A car exactly level does not count.
      bool ahead = player->transform().InverseTransformPoint(f.car->transform().position()).z > 0;
      j["ahead"][f.car->name()] = ahead;
      if (ahead)
        nearestAhead = std::min(nearestAhead, Vec3::Distance(player->transform().position(),
                                                             f.car->transform().position()));
    }
  }
  j["gone"] = busted;
  j["nearestAhead"] = nearestAhead;
  return j;
}

}  // namespace

void RegisterStreetDumpSections() {
  // The functions themselves are handed over, not their results, so nothing is looked up in the
  // world at this point.
  Automation::RegisterDumpSection("vehicle", Vehicle);
  Automation::RegisterDumpSection("officer", Officer);
  Automation::RegisterDumpSection("traffic", Traffic);
  Automation::RegisterDumpSection("chase", Chase);
}

}  // namespace ronda
