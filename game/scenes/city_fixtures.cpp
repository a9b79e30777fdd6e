#include "game/scenes/city_fixtures.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/core/game_setting.h"
#include "game/player/player_culling.h"
#include "game/scenes/vehicle_templates.h"
#include "game/scenes/world_kit.h"
#include "game/vehicles/barrier_gate_controller.h"
#include "game/vehicles/carrier_control.h"
#include "game/vehicles/livery_control.h"

namespace ronda {

namespace {

Vector3 V3(const nlohmann::json& j, Vector3 fallback = Vec3::zero) {
  if (!j.is_array() || j.size() < 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A striped arm on a post; the arm turns about the post's top (local z).
void BuildGate(WorldKit& k, const nlohmann::json& g) {
  Vector3 at = V3(g.value("position", nlohmann::json()));
  float yaw = g.value("yaw", 0.0f);
  GameObject* gate = k.Object("BarrierGate" + std::to_string(g.value("id", 0)));
  gate->transform().SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
  auto post = WorldKit::Lit(Color(0.25f, 0.25f, 0.28f), 0.3f);
  auto red = WorldKit::Lit(Color(0.9f, 0.1f, 0.08f), 0.4f);
  auto white = WorldKit::Lit(Color(0.95f, 0.95f, 0.95f), 0.4f);
  k.Put("Post", k.box, post, {0, 0.55f, 0}, {0.35f, 1.1f, 0.35f}, Vec3::zero, &gate->transform());
  // The arm reaches along +z across the entrance; its pivot is the post's top.
  GameObject* arm = k.Object("Arm", &gate->transform(), {0, 1.0f, 0});
  for (int i = 0; i < 6; ++i)
    k.Put("Stripe", k.box, i % 2 ? white : red, {0, 0, 0.3f + 0.55f * i + 0.275f},
          {0.12f, 0.12f, 0.55f}, Vec3::zero, &arm->transform());
  // The volume the player's car drives into, over the entrance.
  Vector3 size = V3(g.value("size", nlohmann::json()), {5, 3, 7});
  GameObject* volume =
      k.Object("GateVolume", &gate->transform(), {0, size.y * 0.5f, size.z * 0.5f - 0.5f});
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  volume->SetLayer(2);
  auto* controller = volume->AddComponent<BarrierGateController>();
  controller->gateId = g.value("id", 0);
  controller->gateObject = arm;
  controller->rotateTo = {-80, 0, 0};  // the arm swings up
}

}  // namespace

void BuildCityFixtures(WorldKit& k, const nlohmann::json& street, GameObject& officer,
                       GameSetting& setting) {
  World& world = k.world;
  // Where Return tows the player's vehicle.
  const auto& respawn = street.value("respawn", nlohmann::json::object());
  GameObject* tow = k.Object("Respawn");
  tow->SetTag("Respawn");
  tow->transform().SetPositionAndRotation(
      V3(respawn.value("position", nlohmann::json()), {-2.5f, 0, -30}),
      Quat::Euler(0, respawn.value("yaw", 0.0f), 0));

  const auto& post = street.value("policePost", nlohmann::json::object());
  if (post.contains("gate")) BuildGate(k, post["gate"]);
  auto* culling = officer.GetComponent<PlayerCulling>();
  if (culling) culling->maxDistance = post.value("cullDistance", 160.0f);
  for (const auto& p : post.value("parked", nlohmann::json::array())) {
    int index = p.value("vehicle", 1);
    GameObject* car = BuildVehicle(world, index, V3(p.value("position", nlohmann::json())),
                                   Quat::Euler(0, p.value("yaw", 0.0f), 0));
    if (!car) continue;
    car->SetName("ParkedVehicle" + std::to_string(index));
    car->SetTag("PlayerCar");  // drivable when the player owns it
    if (culling) culling->vehicles.push_back(car);
  }

  // The livery loader for the player's vehicles of this scene.
  auto* livery = k.Object("LiveryControl")->AddComponent<LiveryControl>();
  for (int v = 0; v < int(setting.liveryNameList.size()); ++v) {
    livery->keys.push_back(v);
    livery->values.push_back(setting.liveryNameList[size_t(v)]);
  }
  // The city's own vehicles while it is loaded; once it is gone, the menu's
  // vehicle list again, as without the hook.
  Ref<GameSetting> keep = &setting;
  LiveryControl::shopVehicle = [keep](int v) -> GameObject* {
    if (v < 0) return nullptr;
    if (keep)
      return v < int(keep->vehicleList.size()) ? keep->vehicleList[size_t(v)].get() : nullptr;
    if (CarrierControl::Instance && v < int(CarrierControl::Instance->vehicleList.size()))
      return CarrierControl::Instance->vehicleList[size_t(v)].get();
    return nullptr;
  };
}

}  // namespace ronda
