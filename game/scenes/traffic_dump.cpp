// What automation scripts see of the city's traffic: cars on the road, cars
// pulled over now, and the lit lamp of each signalled junction ("manual"
// while the officer directs it).
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "game/world/car_ai_trigger.h"
#include "game/world/ts_traffic_light.h"
#include "game/world/ts_traffic_light_group_manager.h"

namespace ronda {

nlohmann::json TrafficDumpSection() {
  TrafficManager* m = TrafficManager::Instance;
  if (!m || !World::HasCurrent()) return nullptr;
  nlohmann::json j;
  int pulled = 0;
  for (TrafficCarAI* car : m->cars())
    if (auto* t = car->GetComponent<CarAITrigger>())
      if (t->IsPulledOver()) ++pulled;
  j["cars"] = m->CarCount();
  j["pulledOver"] = pulled;
  nlohmann::json lights = nlohmann::json::object();
  nlohmann::json heads = nlohmann::json::object();
  for (TSTrafficLightGroupManager* g : World::Current().FindObjectsOfType<TSTrafficLightGroupManager>()) {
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
  j["lightHeads"] = heads;
  return j;
}

}  // namespace ronda
