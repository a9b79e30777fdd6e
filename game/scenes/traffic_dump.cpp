// What automation scripts see of the city's traffic: cars on the road, cars
// pulled over now, the lit lamp of each signalled junction ("manual"
// while the officer directs it) and whether the officer directs one.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/physics/collider.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_mission.h"
#include "game/player/player_inputs.h"
#include "game/player/player_trigger.h"
#include "game/world/car_ai_trigger.h"
#include "game/world/ts_traffic_light.h"
#include "game/world/ts_traffic_light_group_manager.h"

namespace ronda {

nlohmann::json TrafficDumpSection() {
  TrafficManager* m = TrafficManager::Instance;
  if (!m || !World::HasCurrent()) return nullptr;
  nlohmann::json j;
  int pulled = 0;
  int holds[5] = {0, 0, 0, 0, 0};
  nlohmann::json near = nlohmann::json::array();
  for (TrafficCarAI* car : m->cars()) {
    if (auto* t = car->GetComponent<CarAITrigger>())
      if (t->IsPulledOver()) ++pulled;
    holds[int(car->hold)] += 1;
    if (auto* nav = car->navigation(); nav && nav->claimed >= 0) {
      Vector3 p = car->transform().position();
      j["claims"].push_back(m->lanes[size_t(nav->claimed / kConnectorStride)].name + " @" +
                            std::to_string(int(p.x)) + "," + std::to_string(int(p.z)) + " lane " +
                            m->lanes[size_t(nav->lane)].name + " c" +
                            std::to_string(nav->connector) + (car->enabled() ? "" : " off") +
                            (car->gameObject().activeInHierarchy() ? "" : " inactive"));
    }
    if (m->PlayerDistance(car->transform().position()) < 40) {
      nlohmann::json c;
      Vector3 p = car->transform().position();
      c["at"] = {std::round(p.x * 10) / 10, std::round(p.z * 10) / 10};
      c["hold"] = int(car->hold);
      c["kmh"] = std::round(car->currentSpeed * 36) / 10;
      if (car->hold == TrafficCarAI::Hold::Yield)
        if (auto* nav = car->navigation(); nav && nav->nextConnector >= 0)
          if (TrafficConnector* tc = m->Connector(ConnectorId(nav->lane, nav->nextConnector)))
            for (int id : tc->conflicts)
              if (TrafficConnector* o = m->Connector(id); o && o->occupants > 0)
                c["waitsFor"].push_back(m->lanes[size_t(id / kConnectorStride)].name + "#" +
                                        std::to_string(o->occupants));
      near.push_back(c);
    }
  }
  // What holds the cars: free, behind a car, at a held stop line, yielding, at a road end.
  j["holds"] = {holds[0], holds[1], holds[2], holds[3], holds[4]};
  j["near"] = near;
  j["cars"] = m->CarCount();
  j["pulledOver"] = pulled;
  j["siren"] = GameManager::Instance && GameManager::Instance->isSirineOn;
  nlohmann::json lights = nlohmann::json::object();
  nlohmann::json heads = nlohmann::json::object();
  for (TSTrafficLightGroupManager* g :
       World::Current().FindObjectsOfType<TSTrafficLightGroupManager>()) {
    std::string junction = g->gameObject().name();
    const std::string prefix = "TrafficLights_";
    if (junction.rfind(prefix, 0) == 0) junction = junction.substr(prefix.size());
    for (size_t i = 0; i < g->lights.size(); ++i) {
      TSTrafficLight* l = g->lights[i].get();
      if (!l) continue;
      std::string lamp = l->IsManual() ? "manual" : LightTypeName(l->LitLamp());
      heads[junction + "/" + l->gameObject().name()] = lamp;
      if (i == 0) lights[junction] = lamp;  // the junction's first (north-south) light
    }
  }
  j["lights"] = lights;
  // The officer directs a junction now (the pose the traffic lights ask for).
  bool directing = false;
  for (PlayerInputs* in : World::Current().FindObjectsOfType<PlayerInputs>())
    directing = directing || in->trafficControl;
  j["directing"] = directing;
  j["lightHeads"] = heads;
  return j;
}

}  // namespace ronda

namespace ronda {

// What the raid's driver panel tells a player who reads it: whether the
// licence passes for the stopped vehicle's kind (class and expiry), whether
// the luggage is clean and the driver sober.
nlohmann::json RaidDumpSection() {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->gameMode != GameModes::Raid) return nullptr;
  nlohmann::json j;
  j["vehicleKind"] = gm->vehicleID;
  j["licencePasses"] = Settings::GetInt(SettingKeys::RaidCheckSimDate, 0) == 1 &&
                       Settings::GetInt(SettingKeys::RaidCheckSimClass, -1) ==
                           GameManager::ExpectedLicenseClass(gm->vehicleID);
  j["luggagePasses"] = Settings::GetInt(SettingKeys::RaidCheckStuffTruth, 0) == 1;
  j["sober"] = Settings::GetInt(SettingKeys::RaidCheckAlcoholTruth, 0) == 1;
  j["canFinish"] = gm->CanDoFinalCheck();
  // The stopped car's driver standing by it.
  std::string shown;
  if (TriggerMission* tm = gm->triggerMission.get())
    if (RandomDriver* d = tm->driver.get())
      for (auto& model : d->drivers)
        if (model && model->activeInHierarchy()) {
          shown = model->name();
          Vector3 p = model->transform().position();
          j["driverAt"] = {p.x, p.y, p.z};
          j["driverCollider"] =
              model->GetComponent<Collider>() && model->GetComponent<Collider>()->enabled();
        }
  j["driver"] = shown;
  // What the officer's look ray rests on now.
  PlayerTrigger* look = World::Current().FindObjectOfType<PlayerTrigger>();
  j["looksAt"] = look && look->target ? look->target->name() : std::string();
  return j;
}

}  // namespace ronda
