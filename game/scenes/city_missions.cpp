/*
 * Turns one mission's placement from the layout into live objects. BuildMissionContent is the way
 * in: it sets the approach point beside the trigger, then the mission's mode picks one builder,
 * which hangs its objects under the trigger's container. The builders hand their results on
 * through TriggerMission (the raid's driver, the escort's distance checks) or, for traffic
 * control, through GameManager's traffic list. RaidStopKeeper stands apart from this building
 * step: it runs each frame and reacts to a flag on GameManager.
 */
#include "game/scenes/city_missions.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/path_mission.h"
#include "game/duty/path_trigger.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_end_mission.h"
#include "game/duty/trigger_mission.h"
#include "game/player/player_trigger.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/city_traffic.h"
#include "game/scenes/world_kit.h"
#include "game/world/car_ai_control.h"
#include "game/world/car_ai_distance.h"
#include "game/world/car_controller.h"
#include "game/world/driver_index.h"
#include "game/world/traffic_counter.h"
#include "game/world/ts_traffic_light.h"

namespace ronda {

namespace {

constexpr int kIgnoreRaycast = 2;

// A null object is skipped, so RaidContent can pass the trigger's check places without testing
// them first. Only the heading is taken from the pose, so the object ends up level; y lifts it
// above the pose's own height.
void Place(GameObject* go, const CityPose& pose, float y = 0) {
  if (go)
    go->transform().SetPositionAndRotation(pose.position + Vector3(0, y, 0),
                                           Quat::Euler(0, pose.yaw, 0));
}

// `at` is the centre of the volume, not its foot. Callers with a 3 m high box therefore add 1.5 to
// the ground point, so that the box stands on it. No rotation is set here.
GameObject* TriggerBox(WorldKit& k, const std::string& name, Transform* parent, Vector3 at,
                       Vector3 size) {
  GameObject* go = k.Object(name, parent);
  go->transform().SetPosition(at);
  go->SetLayer(kIgnoreRaycast);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  return go;
}

// A standing driver: a body the look ray hits, a head, and clothes by gender.
void DriverModel(WorldKit& k, GameObject* model, bool male, int variant) {
  // `variant` indexes this table unchecked and must stay within 0 to 2; RaidContent passes d % 3.
  static const Color shirts[3] = {Color(0.8f, 0.2f, 0.2f), Color(0.2f, 0.4f, 0.8f),
                                  Color(0.9f, 0.8f, 0.3f)};
  // Women differ only in the blue part of the cloth: 0.6, 0.7 and 0.8 for variants 0 to 2.
  auto cloth = WorldKit::Lit(male ? shirts[variant] : Color(0.85f, 0.35f, 0.6f + 0.1f * variant));
  auto skin = WorldKit::Lit(Color(0.72f, 0.52f, 0.38f));
  auto hair = WorldKit::Lit(Color(0.08f, 0.06f, 0.05f));
  Transform* t = &model->transform();
  k.Put("Legs", k.cylinder,
        WorldKit::Lit(male ? Color(0.2f, 0.2f, 0.25f) : Color(0.3f, 0.15f, 0.3f)), {0, 0.45f, 0},
        {0.34f, 0.9f, 0.26f}, Vec3::zero, t);
  k.Put("Torso", k.cylinder, cloth, {0, 1.2f, 0}, {0.44f, 0.62f, 0.3f}, Vec3::zero, t);
  k.Put("Head", k.sphere, skin, {0, 1.68f, 0}, {0.26f, 0.3f, 0.26f}, Vec3::zero, t);
  k.Put("Hair", k.sphere, hair, {0, male ? 1.78f : 1.72f, -0.03f},
        male ? Vector3(0.27f, 0.14f, 0.27f) : Vector3(0.3f, 0.3f, 0.3f), Vec3::zero, t);
  model->SetTag("TrafficPeopleAsk");
  // The capsule sits on the model's root, whose origin is at the feet: 1.8 high and centred 0.9
  // up, it reaches from the ground to 1.8. Moving the origin would mean moving this centre and
  // every body part above.
  auto* body = model->AddComponent<CapsuleCollider>();
  body->SetRadius(0.3f);
  body->SetHeight(1.8f);
  body->SetCenter({0, 0.9f, 0});
}

void TrafficContent(WorldKit& k, const CityLayout& city, const CityTraffic& traffic,
                    const CityMission& place, TriggerMission& tm, GameManager& gm) {
  // A negative id means none was given yet, so the mission takes the next free slot at the end of
  // the list. With two entries the id becomes 2 and the list grows to three. An id set beforehand
  // is kept: id 4 with one entry grows the list to five, the slots between holding default
  // entries. The list is never shortened here.
  if (tm.missionID < 0) tm.missionID = int(gm.trafficList.size());
  if (int(gm.trafficList.size()) <= tm.missionID) gm.trafficList.resize(size_t(tm.missionID) + 1);
  // This reference has to be taken after the resize, which may move the entries. Clearing the list
  // makes a second build replace the lights instead of doubling them, and a junction without
  // lights leaves it empty.
  auto& list = gm.trafficList[size_t(tm.missionID)].trafficLights;
  list.clear();
  if (auto it = traffic.lights.find(place.junction); it != traffic.lights.end())
    for (TSTrafficLight* l : it->second) list.push_back(l);
  BuildJunctionCounters(k, traffic, city, place.junction, tm.container.get());
}

// Needs a container, which BuildMissionContent has checked. The check places already belong to the
// trigger and are only moved; the drivers, the lookout and the bay lines are made new.
void RaidContent(WorldKit& k, const CityMission& place, TriggerMission& tm) {
  Place(tm.movePos.get(), place.movePos);
  Place(tm.raidPos.get(), place.raidPos);
  GameObject* drivers = k.Object("Driver", &tm.container->transform());
  Place(drivers, place.driverPos);
  auto* driver = drivers->AddComponent<RandomDriver>();
  // Six candidates, three men and then three women. The number in the name starts again for the
  // women while the index runs on: d = 4 gives "DriverFemale1" with index 4 and variant 1.
  for (int d = 0; d < 6; ++d) {
    GameObject* model = k.Object((d < 3 ? "DriverMale" : "DriverFemale") + std::to_string(d % 3),
                                 &drivers->transform());
    // The index equals the model's position in driver->drivers, because the models are appended in
    // the same order. Keep the two in step when adding models.
    model->AddComponent<DriverIndex>()->index = d;
    DriverModel(k, model, d < 3, d % 3);
    model->SetActive(false);
    driver->drivers.push_back(model);
  }
  tm.driver = driver;
  // The lane the officer watches from the check place, for the cars he stops.
  GameObject* lookout = k.Object("RaidLookout", &tm.container->transform());
  // Only the position of lookAt is used; its heading has no effect here.
  lookout->transform().SetPosition(place.lookAt.position);
  // A lay-by for the stopped car.
  static auto bay = WorldKit::Lit(Color(0.95f, 0.85f, 0.2f), 0.1f);
  // The two lines lie 3 m either side of the stopping point along z, so they bound a bay 6 m long
  // for a car standing along that axis.
  Vector3 at = place.movePos.position;
  for (float dz : {-3.0f, 3.0f})
    k.Put("BayLine", k.box, bay, {at.x, 0.17f, at.z + dz}, {2.6f, 0.01f, 0.15f}, Vec3::zero,
          &tm.container->transform())
        ->SetShadowCastingMode(ShadowCasting::Off);
}

void EscortContent(WorldKit& k, const CityMission& place, TriggerMission& tm,
                   const CityTraffic& traffic) {
  Transform* box = &tm.container->transform();
  // The guide line through the route's waypoints, with a checkpoint at each.
  GameObject* path = k.Object("EscortPath", box);
  auto* line = path->AddComponent<LineRenderer>();
  auto lineMat = WorldKit::Lamp(Color(0.2f, 1.0f, 0.5f), Color(0.2f, 1.0f, 0.5f), 1.5f);
  line->SetSharedMaterial(lineMat);
  auto* pm = path->AddComponent<PathMission>();
  pm->lineWidth = 1.2f;
  // One counter numbers both objects of a waypoint and is raised only at the second use, so
  // "Waypoint3" and "Checkpoint3" belong to the same point. The guide line follows listPositions,
  // hence the order of the route matters.
  int i = 0;
  for (const Vector3& w : place.route) {
    GameObject* wp = k.Object("Waypoint" + std::to_string(i), box);
    wp->transform().SetPosition(w + Vector3(0, 0.3f, 0));
    pm->listPositions.push_back(wp);
    GameObject* cp =
        TriggerBox(k, "Checkpoint" + std::to_string(i++), box, w + Vector3(0, 1.5f, 0), {10, 3, 4});
    cp->AddComponent<PathTrigger>();
  }
  // The end of the escort.
  GameObject* end =
      TriggerBox(k, "EscortEnd", box, place.endPos.position + Vector3(0, 1.5f, 0), {10, 3, 8});
  // The box centre is 1.5 above endPos, so the finish line's local height of -1.45 leaves it 0.05
  // above the ground point. The heading turns only the painted line, not the volume.
  end->AddComponent<TriggerEndMission>();
  static auto finish = WorldKit::Lamp(Color(0.2f, 1.0f, 0.5f), Color(0.2f, 1.0f, 0.5f), 1.0f);
  k.Put("FinishLine", k.box, finish, {0, -1.45f, 0}, {10, 0.02f, 1.2f}, {0, place.endPos.yaw, 0},
        &end->transform())
      ->SetShadowCastingMode(ShadowCasting::Off);
  // The escorted cars: they follow the player's vehicle (or the car ahead).
  GameObject* ahead = nullptr;
  int n = 0;
  for (const auto& f : place.followers) {
    GameObject* car = BuildTrafficCar(k, f.vehicleId, false);
    car->SetName("EscortedCar" + std::to_string(n++));
    car->transform().SetParent(box);
    // Placed after it is parented, so the world pose holds whatever the container's own transform
    // is. The small lift starts the car just clear of the ground.
    Place(car, f.pose, 0.05f);
    if (Transform* hull = car->transform().Find("Body/Hull")) hull->gameObject().SetTag("Untagged");
    car->SetTag("Untagged");
    // A kinematic body ignores forces, so the wheel colliders wired up below could not drive it.
    car->GetComponent<Rigidbody>()->SetIsKinematic(false);
    auto* drive = car->AddComponent<CarController>();
    for (int w = 0; w < 4; ++w)
      if (Transform* wt = car->transform().Find(kCarWheelNames[w])) {
        // Collider and mesh of a wheel share the slot w. A wheel that is not found by name leaves
        // its slot untouched, and one without a child gets no mesh.
        drive->m_wheelColliders[size_t(w)] = wt->gameObject().GetComponent<WheelCollider>();
        drive->m_wheelMeshes[size_t(w)] = wt->childCount() ? wt->GetChild(0) : nullptr;
      }
    drive->m_carDriveType = 1;
    drive->m_topspeed = 70;
    drive->m_centreOfMassOffset = {0, 0.4f, 0.1f};
    auto* ai = car->AddComponent<CarAIControl>();
    ai->m_isBus = f.bus;
    ai->m_minDistance = 6;
    ai->m_maxDistance = 30;
    ai->m_lateralAvoidDistance = 1.0f;
    (void)ahead;
    ahead = car;
    auto* dist = car->AddComponent<CarAIDistance>();
    dist->maxDistance = 60;  // a car farther back than this is lost
    tm.carAIDistances.push_back(dist);
    // The car goes on the traffic manager's obstacle list because it is driven by its own
    // CarAIControl. Without a manager this step is simply left out.
    if (traffic.manager) traffic.manager->obstacles.push_back(car);
  }
}

// Watches for the raid's stand-in car and takes the real one off the road.
class RaidStopKeeper : public Component {
 protected:
  // Acts only on the frame where isVehicleFilled turns from false to true; once the flag falls
  // again, the next stop is handled too. A missing GameManager counts as false. If no stopped car
  // is known on that frame, nothing is removed and it is not tried again until the next rise.
  void Update() override {
    GameManager* gm = GameManager::Instance;
    bool filled = gm && gm->isVehicleFilled;
    if (filled && !filled_) {
      if (!trigger_) trigger_ = world().FindObjectOfType<PlayerTrigger>();
      if (PlayerTrigger* t = trigger_.get())
        if (Component* ai = t->trafficAI.get()) {
          // The car leaves the manager's books before its object is switched off. trafficAI is
          // held as a plain Component, so the cast finds out whether it is a car the manager can
          // unregister; other kinds are only switched off.
          if (TrafficManager* m = TrafficManager::Instance)
            if (auto* car = dynamic_cast<TrafficCarAI*>(ai)) m->Unregister(car);
          ai->gameObject().SetActive(false);
        }
    }
    filled_ = filled;
  }

 private:
  bool filled_ = false;
  Ref<PlayerTrigger> trigger_;
};

}  // namespace

// One keeper is enough for all raids, as it watches the single GameManager and not a particular
// mission.
void AddRaidStopKeeper(WorldKit& k) { k.Object("RaidStopKeeper")->AddComponent<RaidStopKeeper>(); }

void BuildMissionContent(WorldKit& k, const CityLayout& city, const CityTraffic& traffic,
                         const CityMission& place, TriggerMission& tm, GameManager& gm, int mode) {
  // Where a player (or a script) brings the car to drive into the trigger:
  // 10 m before it, facing it.
  std::string name =
      place.trigger.rfind("Trigger", 0) == 0 ? place.trigger.substr(7) : place.trigger;
  // The approach point is a sibling of the trigger, not part of its container. Stepping back along
  // the trigger's heading, a trigger at (70, 0, 20) facing north gives (70, 0.3, 10).
  GameObject* approach = k.Object(name + "Approach", tm.transform().parent());
  approach->transform().SetPositionAndRotation(
      tm.transform().position() - tm.transform().forward() * 10.0f + Vector3(0, 0.3f, 0),
      tm.transform().rotation());
  // The approach point exists even for a mission without a container. Past this line the builders
  // use the container without testing it.
  if (!tm.container) return;
  switch (mode) {
    case GameModes::Traffic:
      TrafficContent(k, city, traffic, place, tm, gm);
      break;
    case GameModes::Raid:
      RaidContent(k, place, tm);
      break;
    case GameModes::Escort:
      EscortContent(k, place, tm, traffic);
      break;
    default:
      break;
  }
}

}  // namespace ronda
