#include "game/scenes/city_street_life.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_network.h"
#include "engine/kits/traffic/pedestrian_spawner.h"
#include "engine/render/camera.h"
#include "game/scenes/pedestrian_template.h"
#include "game/scenes/sidewalks.h"

namespace ronda {

namespace {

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
  return spawner;
}

}  // namespace ronda
