#include "game/scenes/city_hooks.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/render/camera.h"
#include "game/player/player_trigger.h"
#include "game/ui/ui_manager.h"
#include "game/vehicles/vehicle_events.h"
#include "game/world/pedestrian_controller.h"

namespace ronda {

namespace {

class CityStartupCheck : public Component {
 public:
  std::vector<std::string> missing;

 protected:
  void Start() override {
    missing = MissingCityHooks(world());
    for (const std::string& m : missing)
      Log::Error("City start-up check: " + m + " is not installed");
  }
};

}  // namespace

void InstallCityHooks(Camera* camera) {
  // The raid's look ray reaches a traffic car through the kit's AI on the
  // hit object's grandparent, which carries the car's vehicle id.
  if (!PlayerTrigger::findTrafficCar)
    PlayerTrigger::findTrafficCar = [](GameObject& go) {
      PlayerTrigger::TrafficCarInfo info;
      if (auto* ai = go.GetComponent<TrafficCarAI>()) {
        info.ai = ai;
        info.vehicleId = ai->vehicleId;
      }
      return info;
    };
  // Given the object two levels above a hit collider (as vehicles ask) or the
  // hit collider's own object (as shots ask).
  VehicleEvents::findPedestrian = [](GameObject& go) -> PedestrianController* {
    if (auto* pc = go.GetComponent<PedestrianController>()) return pc;
    Transform* parent = go.transform().parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->gameObject().GetComponent<PedestrianController>() : nullptr;
  };
  Ref<Camera> cam = camera;
  UIManager::worldToScreenPoint = [cam](const Vector3& p) {
    if (!cam) return Vector2(0, 0);
    Vector3 s = cam->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  };
}

std::vector<std::string> MissingCityHooks(World& world) {
  std::vector<std::string> missing;
  if (!PlayerTrigger::findTrafficCar) missing.push_back("findTrafficCar");
  if (!VehicleEvents::findPedestrian) missing.push_back("findPedestrian");
  if (!UIManager::worldToScreenPoint) missing.push_back("worldToScreenPoint");
  if (!world.FindWithTag("Respawn")) missing.push_back("Respawn");
  return missing;
}

void AddCityStartupCheck(World& world) {
  world.CreateGameObject("CityStartupCheck")->AddComponent<CityStartupCheck>();
}

}  // namespace ronda
