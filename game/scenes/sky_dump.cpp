// What automation scripts see of the city's clock, weather and driver's view.
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "game/world/day_night_manager.h"

namespace ronda {

nlohmann::json SkyDumpSection() {
  DayNightManager* dn = DayNightManager::Instance;
  if (!dn) return nullptr;
  // The value turns into an object at the first key written.
  nlohmann::json j;
  j["initialized"] = dn->isInitialize;
  j["clock"] = DayNightManager::ClockText(dn->time, dn->use24Clock);
  j["hour"] = dn->hour;
  j["night"] = dn->isNightTime;
  j["raining"] = dn->isRaining;
  // A negative elapsed time means that no transition is running; 0 already counts as blending.
  j["blending"] = dn->transitionElapsed >= 0;
  j["lightning"] = dn->lightningSequences;
  j["twilight"] = dn->twilight;  // 0 day .. 1 night, through dusk and dawn
  j["rainBlend"] = dn->rainBlend;
  j["rainSystem"] = dn->useRainSystem;
  // The camera keys, like "rainGlassShown" below, are left out when their object is not found, so
  // a script has to allow for missing keys.
  if (auto* cam = World::Current().FindObjectOfType<VehicleCameraController>()) {
    j["cameraMode"] = int(cam->mode());
    j["orbitYaw"] = cam->orbitYaw;
  }
  if (GameObject* glass = World::Current().Find("RainBack", true))
    j["rainGlassShown"] = glass->activeInHierarchy();
  return j;
}

}  // namespace ronda
