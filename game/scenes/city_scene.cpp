// The city: streets and buildings, mission controller, HUD, one mission
// trigger per career mode, the officer and the selected police car with the
// follow camera. Traffic and the mode content (lights, escorted and fleeing
// cars, criminals) come with their subsystems.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/static_shadows.h"
#include "engine/storage/key_value_store.h"
#include "game/core/database_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_setting.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_mission.h"
#include "game/scenes/city_hideout.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/city_missions.h"
#include "game/scenes/city_online.h"
#include "game/scenes/city_props.h"
#include "game/scenes/city_sky.h"
#include "game/scenes/city_street.h"
#include "game/scenes/city_traffic.h"
#include "game/scenes/city_world.h"
#include "game/scenes/officer_template.h"
#include "game/scenes/player_vehicle_extras.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/vehicle_templates.h"
#include "game/scenes/world_kit.h"
#include "game/ui/helper.h"
#include "game/ui/hud_controls.h"
#include "game/ui/ui_manager.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "game/world/city_traffic_spawner.h"

namespace ronda {

namespace {

constexpr int kTrafficVehicles = kTrafficVehicleKinds;  // traffic vehicle ids 0..20
constexpr int kPlayerVehicles = 30;

// The trigger of each mode; where it stands, its time and target come from the layout.
constexpr const char* kTriggerNames[GameModes::Count] = {
    "TriggerTraffic", "TriggerRaid", "TriggerEscort", "TriggerChase", "TriggerCriminal"};

GameObject* Child(World& world, GameObject* parent, const std::string& name,
                  Vector3 local = Vec3::zero) {
  GameObject* go = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  go->transform().SetLocalPosition(local);
  return go;
}

// Seats the officer in the shown vehicle on the first frame, so the player
// drives off at once.
class SeatPlayerAtStart : public Component {
 public:
  GameSetting* setting = nullptr;
  Ref<GameObject> officer;

 protected:
  void Update() override {
    if (!OnlineState::IsOnline() && setting && EventSystemManager::Instance)
      for (auto& v : setting->vehicleList)
        if (v && v->activeInHierarchy())
          if (auto* events = v->GetComponent<VehicleEvents>()) {
            // He gets in by the door, as if he had walked there: the car only
            // lets him out again once it has seen him in its door area, and a
            // seated officer's collider is off, so it would never see him.
            VehicleVisualEffects* vfx = events->VehicleEffects();
            if (officer && vfx && vfx->enterCarTrans)
              officer->transform().SetPositionAndRotation(vfx->enterCarTrans->position(),
                                                          vfx->enterCarTrans->rotation());
            events->playerInTriggerArea = true;
            EventSystemManager::Instance->OnAnyPlayerEnterExitCar(events, true);
            break;
          }
    Destroy(this);
  }
};

const Color kTriggerTints[GameModes::Count] = {Color(0.1f, 0.9f, 1.0f), Color(1.0f, 0.8f, 0.1f),
                                               Color(0.3f, 1.0f, 0.4f), Color(1.0f, 0.3f, 0.2f),
                                               Color(0.8f, 0.4f, 1.0f)};

TriggerMission* BuildTrigger(World& world, GameObject* group, const CityMission& place) {
  GameObject* go = Child(world, group, place.trigger, place.pose.position);
  go->transform().SetRotation(Quat::Euler(0, place.pose.yaw, 0));
  // The volume the player's car drives into; rays pass through it.
  auto* volume = go->AddComponent<BoxCollider>();
  volume->SetIsTrigger(true);
  volume->SetSize({8, 4, 8});
  volume->SetCenter({0, 2, 0});
  go->SetLayer(2);
  auto* tm = go->AddComponent<TriggerMission>();
  tm->missionTimer = place.timer;
  tm->missionVehicle = place.target;
  tm->arrowT1 = Child(world, go, "ArrowT1", {0, 3.2f, 0});
  tm->arrowT2 = Child(world, go, "ArrowT2", {0, 3.2f, 0});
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
  RegisterOfficerTemplates();
  BuildSceneCore(world);
  BuildCityPanelInput(world, *BuildCityHud(world));
  if (!DatabaseManager::Instance)
    world.CreateGameObject("Database")->AddComponent<DatabaseManager>();

  WorldKit k(world);
  k.SkyAndSun();
  const CityLayout& city = ShippedCityLayout();
  BuildCityStreets(k, city);
  // The scenery's shade baked into the ground.
  world.CreateGameObject("StaticShadows")->AddComponent<StaticShadows>()->Collect(world);
  std::map<std::string, std::pair<float, float>> controlSpots;
  for (const CityMission& m : city.missions)
    if (!m.junction.empty())
      controlSpots[m.junction] = {m.controlSpot.position.x, m.controlSpot.position.z};
  CityTraffic traffic = BuildCityTraffic(k, city, controlSpots);
  AddRaidStopKeeper(k);
  Camera* camera = k.MainCamera();
  auto* follow = camera->gameObject().AddComponent<VehicleCameraController>();
  BuildCitySky(k, camera);

  GameObject* controller = world.CreateGameObject("GameManager");
  auto* gm = controller->AddComponent<GameManager>();
  for (int i = 0; i < kTrafficVehicles; ++i) gm->vehicleList.push_back(TrafficTemplateName(i));
  gm->trafficSpawner = traffic.spawner;
  traffic.spawner->amount = GameManager::TrafficAmountFromSetting();

  // The officer waits by the car's door; he is seated on the first frame.
  GameObject* officer =
      BuildOfficer(world, kCitySpawnPoint + Vector3(-3.0f, -0.25f, 0), Quat::Euler(0, 90, 0));
  gm->playerPolice = officer;
  follow->SetTarget(&officer->transform());
  traffic.spawner->officer = officer;

  // One trigger group per mode; the controller shows the chosen mode's group.
  std::vector<TriggerMission*> triggers;
  for (int mode = 0; mode < GameModes::Count; ++mode) {
    GameObject* group = world.CreateGameObject("HUDMission" + std::to_string(mode));
    gm->HUDMissions.push_back(group);
    CityMission place;
    if (const CityMission* m = city.Mission(kTriggerNames[mode]))
      place = *m;
    else
      place.trigger = kTriggerNames[mode];
    TriggerMission* tm = BuildTrigger(world, group, place);
    triggers.push_back(tm);
    std::string title = Helper::GetLocalizeString("MISSION_MODE_" + std::to_string(mode + 1));
    title = title.substr(0, title.find("<br>"));
    BuildTriggerMarker(k, tm->gameObject(), tm->arrowT1.get(), tm->arrowT2.get(), tm->bound.get(),
                       title.empty() ? place.trigger : title, kTriggerTints[mode]);
    BuildMissionContent(k, city, traffic, place, *tm, *gm, mode);
  }
  for (TriggerMission* tm : triggers)
    for (TriggerMission* other : triggers) tm->triggerMissions.push_back(other);
  BuildCityHideout(k, triggers[GameModes::Criminal], officer);
  if (gm->trafficList.empty()) gm->trafficList.resize(1);

  // The player's vehicles; the set-up shows the selected one.
  GameObject* settings = world.CreateGameObject("GameSetting");
  auto* setting = settings->AddComponent<GameSetting>();
  if (auto* hud = world.FindObjectOfType<HudControls>(true)) setting->steers = hud->steerSets;
  // Only the selected vehicle is built from its template: building all thirty
  // would multiply the city's load time. The other slots are empty stand-ins
  // that the set-up keeps hidden.
  int selected = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  GameObject* vehicles = world.CreateGameObject("PlayerVehicles");
  for (int v = 0; v < kPlayerVehicles; ++v) {
    GameObject* car = v == selected ? BuildVehicle(world, v, kCitySpawnPoint) : nullptr;
    if (!car) car = Child(world, vehicles, "", kCitySpawnPoint);
    car->SetName("PoliceVehicle" + std::to_string(v));
    car->SetTag("PlayerCar");
    setting->vehicleList.push_back(car);
    setting->liveryNameList.push_back("car_livery_" + std::to_string(v));
  }
  BuildCityStreet(k, *gm, *officer, camera, *setting);
  RegisterPlayerVehicleDump();
  BuildCityOnline(world, k);
  auto* seat = controller->AddComponent<SeatPlayerAtStart>();
  seat->setting = setting;
  seat->officer = officer;
  BuildCityProps(k);
}

}  // namespace ronda
