// The city: mission controller, HUD, one mission trigger per career mode, the
// officer and the selected police car. Streets, traffic and the mode content
// (lights, escorted and fleeing cars, criminals) come with their subsystems.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/core/game_setting.h"
#include "game/core/game_types.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_mission.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/scenes.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {

constexpr int kTrafficVehicles = 21;  // traffic vehicle ids 0..20
constexpr int kPlayerVehicles = 30;

struct TriggerPlacement {
  const char* name;
  Vector3 position;
  float timer;
  int target;
};

// Mission time and target per mode.
constexpr TriggerPlacement kTriggers[GameModes::Count] = {
    {"TriggerTraffic", {40, 0, 0}, 120, 20},
    {"TriggerRaid", {0, 0, 60}, 300, 5},
    {"TriggerEscort", {-40, 0, 0}, 240, 3},
    {"TriggerChase", {0, 0, -60}, 240, 3},
    {"TriggerCriminal", {60, 0, 60}, 300, 4},
};

GameObject* Child(World& world, GameObject* parent, const std::string& name, Vector3 local = Vec3::zero) {
  GameObject* go = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  go->transform().SetLocalPosition(local);
  return go;
}

TriggerMission* BuildTrigger(World& world, GameObject* group, const TriggerPlacement& place) {
  GameObject* go = Child(world, group, place.name, place.position);
  auto* tm = go->AddComponent<TriggerMission>();
  tm->missionTimer = place.timer;
  tm->missionVehicle = place.target;
  tm->arrowT1 = Child(world, go, "ArrowT1", {0, 3, 0});
  tm->arrowT2 = Child(world, go, "ArrowT2", {0, 3, 0});
  tm->bound = Child(world, go, "Bound");
  tm->container = Child(world, go, "Container");
  tm->container->SetActive(false);
  tm->spawnPos = Child(world, go, "SpawnPos", {0, 0, 5});
  tm->movePos = Child(world, go, "MovePos", {6, 0, 10});
  tm->raidPos = Child(world, go, "RaidPos", {3, 0, 8});
  return tm;
}

}  // namespace

void BuildCityScene(World& world) {
  World::BuildScope scope(world);
  RegisterTrafficTemplates(kTrafficVehicles);
  BuildSceneCore(world);
  BuildCityHud(world);

  GameObject* controller = world.CreateGameObject("GameManager");
  auto* gm = controller->AddComponent<GameManager>();
  for (int i = 0; i < kTrafficVehicles; ++i) gm->vehicleList.push_back(TrafficTemplateName(i));

  GameObject* officer = world.CreateGameObject("PlayerPolice");
  officer->SetTag("Player");
  gm->playerPolice = officer;

  // One trigger group per mode; the controller shows the chosen mode's group.
  std::vector<TriggerMission*> triggers;
  for (int mode = 0; mode < GameModes::Count; ++mode) {
    GameObject* group = world.CreateGameObject("HUDMission" + std::to_string(mode));
    gm->HUDMissions.push_back(group);
    TriggerMission* tm = BuildTrigger(world, group, kTriggers[mode]);
    triggers.push_back(tm);
    if (mode == GameModes::Raid) {
      GameObject* drivers = Child(world, tm->container.get(), "Driver");
      auto* driver = drivers->AddComponent<RandomDriver>();
      for (int d = 0; d < 6; ++d) {
        GameObject* model = Child(world, drivers, (d < 3 ? "DriverMale" : "DriverFemale") + std::to_string(d % 3));
        model->SetActive(false);
        driver->drivers.push_back(model);
      }
      tm->driver = driver;
    }
  }
  for (TriggerMission* tm : triggers)
    for (TriggerMission* other : triggers) tm->triggerMissions.push_back(other);
  gm->trafficList.resize(1);

  // The player's vehicles; the set-up shows the selected one.
  GameObject* settings = world.CreateGameObject("GameSetting");
  auto* setting = settings->AddComponent<GameSetting>();
  GameObject* steerRoot = world.CreateGameObject("Steers");
  for (const char* s : {"SteerWheel", "SteerArrows", "SteerTilt"}) setting->steers.push_back(Child(world, steerRoot, s));
  GameObject* vehicles = world.CreateGameObject("PlayerVehicles");
  for (int v = 0; v < kPlayerVehicles; ++v) {
    GameObject* car = Child(world, vehicles, "PoliceVehicle" + std::to_string(v), {0, 0, -10});
    car->SetTag("PlayerCar");
    setting->vehicleList.push_back(car);
    setting->liveryNameList.push_back("car_livery_" + std::to_string(v));
  }
}

}  // namespace ronda
