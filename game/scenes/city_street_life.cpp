#include "game/scenes/city_street_life.h"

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

namespace ronda {

namespace {

// Metres round a crossing that must be free of cars before walkers step out.
constexpr float kCrossingClearance = 16.0f;

SidewalkGrid CityGrid() {
  SidewalkGrid g;
  g.xs = g.zs = {{-105, -75}, {-65, -5}, {5, 65}, {75, 105}};
  return g;
}

}  // namespace

PedestrianSpawner* BuildStreetLife(World& world, Transform* player, Camera* camera, const nlohmann::json& tuning) {
  RegisterPedestrianTemplates();
  Sidewalks walks = BuildSidewalks(CityGrid());
  GameObject* root = world.CreateGameObject("Pedestrians");
  auto* spawner = root->AddComponent<PedestrianSpawner>();
  spawner->network = walks.network;
  spawner->center = &player->gameObject();
  spawner->amount = tuning.value("amount", kCityPedestrians);
  spawner->spawnRadius = tuning.value("spawnRadius", spawner->spawnRadius);
  spawner->minSpawnDistance = tuning.value("minSpawnDistance", spawner->minSpawnDistance);
  spawner->maxDistance = tuning.value("maxDistance", spawner->maxDistance);
  spawner->create = [&world](int i) { return world.Instantiate(PedestrianTemplateName(i % kPedestrianLooks)); };
  Ref<Camera> cam = camera;
  spawner->isVisible = [cam](const Vector3& p) {
    if (!cam || !cam->isActiveAndEnabled()) return false;
    Vector3 v = cam->WorldToViewportPoint(p);
    return v.z > 0 && v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
  };
  // A walker steps off the kerb only while no car is close to the crossing:
  // the traffic kit's cars (fleeing cars too) and the player's vehicle.
  auto crossings = std::make_shared<std::vector<CrossingInfo>>(walks.crossings);
  walks.network->crossingOpen = [crossings](int id) {
    if (id < 0 || id >= int(crossings->size())) return true;
    const Vector3 c = (*crossings)[size_t(id)].center;
    auto near = [&](const Vector3& p) {
      float dx = p.x - c.x, dz = p.z - c.z;
      return dx * dx + dz * dz < kCrossingClearance * kCrossingClearance;
    };
    if (TrafficManager* tm = TrafficManager::Instance)
      for (TrafficCarAI* car : tm->cars())
        if (car && near(car->transform().position())) return false;
    if (GameManager* gm = GameManager::Instance)
      if (GameObject* v = gm->playerVehicle.get(); v && v->activeInHierarchy() && near(v->transform().position()))
        return false;
    return true;
  };
  return spawner;
}

}  // namespace ronda
