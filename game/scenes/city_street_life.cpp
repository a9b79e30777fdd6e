#include "game/scenes/city_street_life.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_network.h"
#include "engine/kits/traffic/pedestrian_spawner.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/scenes/pedestrian_template.h"
#include "game/scenes/sidewalks.h"
#include "game/world/ts_point_reference.h"
#include "game/world/ts_traffic_light.h"

namespace ronda {

namespace {

// Metres round a crossing's middle that must be free of moving cars before
// walkers step out: cars turning over it count, cars crossing the junction's
// middle (7.5 m off) do not.
constexpr float kCrossingClearance = 7.0f;
// The road surface, and how far out from a crossing's ends the walk meets it.
constexpr float kRoadHeight = 0.02f;
constexpr float kKerbReach = 1.9f;

SidewalkGrid CityGrid() {
  SidewalkGrid g;
  g.xs = g.zs = {{-105, -75}, {-65, -5}, {5, 65}, {75, 105}};
  return g;
}

}  // namespace

PedestrianSpawner* BuildStreetLife(World& world, Transform* player, Camera* camera,
                                   const nlohmann::json& tuning) {
  RegisterPedestrianTemplates();
  // The lane graph's sidewalks and crossings when the city has them, else a
  // walking loop round every block of the grid.
  TrafficManager* tm = TrafficManager::Instance ? TrafficManager::Instance
                                                : world.FindObjectOfType<TrafficManager>(true);
  Sidewalks walks;
  if (tm) walks = SidewalksFromLanes(tm->lanes, kRoadHeight, kKerbReach);
  if (!walks.network) walks = BuildSidewalks(CityGrid());
  GameObject* root = world.CreateGameObject("Pedestrians");
  auto* spawner = root->AddComponent<PedestrianSpawner>();
  spawner->network = walks.network;
  spawner->center = &player->gameObject();
  spawner->amount = tuning.value("amount", kCityPedestrians);
  spawner->spawnRadius = tuning.value("spawnRadius", spawner->spawnRadius);
  spawner->minSpawnDistance = tuning.value("minSpawnDistance", spawner->minSpawnDistance);
  spawner->maxDistance = tuning.value("maxDistance", spawner->maxDistance);
  spawner->create = [&world](int i) {
    GameObject* walker = world.Instantiate(PedestrianTemplateName(i % kPedestrianLooks));
    if (walker) walker->SetName("Pedestrian" + std::to_string(i));
    return walker;
  };
  Ref<Camera> cam = camera;
  spawner->isVisible = [cam](const Vector3& p) {
    if (!cam || !cam->isActiveAndEnabled()) return false;
    Vector3 v = cam->WorldToViewportPoint(p);
    return v.z > 0 && v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
  };
  // A walker steps off the kerb while the lights hold the road's cars (where
  // the crossing has lights) and no car is moving close to it: the traffic
  // kit's cars (fleeing cars too) and the player's vehicle.
  auto crossings = std::make_shared<std::vector<CrossingInfo>>(walks.crossings);
  walks.network->crossingOpen = [crossings](int id) {
    if (id < 0 || id >= int(crossings->size())) return true;
    const CrossingInfo& info = (*crossings)[size_t(id)];
    const Vector3 c = info.center;
    auto near = [&](const Vector3& p) {
      float dx = p.x - c.x, dz = p.z - c.z;
      return dx * dx + dz * dz < kCrossingClearance * kCrossingClearance;
    };
    TrafficManager* tm = TrafficManager::Instance;
    if (tm && info.lane >= 0 && info.lane < int(tm->lanes.size()))
      if (auto* light =
              dynamic_cast<TSTrafficLight*>(tm->lanes[size_t(info.lane)].trafficLight.get()))
        for (const TSPointReference& p : light->pointsNormalLight) {
          if (p.lane < 0 || p.lane >= int(tm->lanes.size())) continue;
          const auto& pts = tm->lanes[size_t(p.lane)].points;
          if (p.point >= 0 && p.point < int(pts.size()) && pts[size_t(p.point)].reservationID == 0)
            return false;
        }
    if (tm)
      for (TrafficCarAI* car : tm->cars())
        if (car && std::fabs(car->currentSpeed) > 1.5f && near(car->transform().position()))
          return false;
    if (GameManager* gm = GameManager::Instance)
      if (GameObject* v = gm->playerVehicle.get();
          v && v->activeInHierarchy() && near(v->transform().position()))
        return false;
    return true;
  };
  return spawner;
}

}  // namespace ronda
