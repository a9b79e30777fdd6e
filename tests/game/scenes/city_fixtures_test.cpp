// The city's fixed pieces at work: Return tows the player's car to the
// "Respawn" point, the police post's barrier opens for the player's car and
// closes behind it, and the parked vehicles go out of the scene while the
// officer is far from them.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"
#include "game/player/player_culling.h"
#include "game/vehicles/barrier_gate_controller.h"
#include "game/vehicles/carrier_control.h"
#include "game/vehicles/livery_control.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

void Put(GameObject& car, const Vector3& at) {
  car.transform().SetPosition(at);
  if (auto* body = car.GetComponent<Rigidbody>()) {
    body->SetPosition(at);
    body->SetVelocity(Vec3::zero);
  }
}

TEST(CityFixtures, ReturnTowsTheCarToTheRespawnPoint) {
  MissionRig rig(0);
  GameObject& car = rig.playerCar();
  GameObject* respawn = rig.world().FindWithTag("Respawn");
  ASSERT_NE(respawn, nullptr);
  Put(car, {40, 0.5f, -2.5f});
  rig.Frames(10);
  ASSERT_GT(Vec3::Distance(car.transform().position(), respawn->transform().position()), 20.0f);
  rig.world().Get<ScriptedInput>().Press("Return");
  rig.Frames(3);
  Vector3 p = car.transform().position(), r = respawn->transform().position();
  EXPECT_NEAR(p.x, r.x, 0.5f);
  EXPECT_NEAR(p.z, r.z, 0.5f);
  EXPECT_LT(p.y, r.y + 1.8f);  // dropped from 1.6 above it
}

TEST(CityFixtures, TheBarrierOpensForThePlayersCarAndClosesBehindIt) {
  MissionRig rig(0);
  auto* gate = rig.world().FindObjectOfType<BarrierGateController>();
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(gate->gateObject, nullptr);
  GameObject& car = rig.playerCar();
  const Quaternion closed = gate->gateObject->transform().localRotation();
  Put(car, gate->transform().position() + Vector3(0, 0.4f, 0));
  rig.Frames(75);  // 2.5 s
  EXPECT_LT(Quat::Angle(gate->gateObject->transform().localRotation(), Quat::Euler(gate->rotateTo)),
            2.0f);
  Put(car, {40, 0.5f, -2.5f});
  rig.Frames(75);
  EXPECT_LT(Quat::Angle(gate->gateObject->transform().localRotation(), closed), 2.0f);
}

TEST(CityFixtures, ParkedVehiclesGoWhileTheOfficerIsFarFromThem) {
  MissionRig rig(0);
  auto* culling = rig.world().FindObjectOfType<PlayerCulling>();
  ASSERT_NE(culling, nullptr);
  ASSERT_GE(culling->vehicles.size(), 2u);
  for (const auto& v : culling->vehicles) EXPECT_TRUE(v && v->activeSelf());
  const float near = culling->maxDistance;
  culling->maxDistance = 1.0f;  // as if he had driven across the city
  rig.Frames(2);
  for (const auto& v : culling->vehicles) EXPECT_FALSE(v->activeSelf());
  culling->maxDistance = near;
  rig.Frames(2);
  for (const auto& v : culling->vehicles) EXPECT_TRUE(v->activeSelf());
}

TEST(CityFixtures, TheLiveryLoaderReachesTheCitysVehicleAndTheMenusAfterwards) {
  MissionRig rig(0);
  ASSERT_NE(LiveryControl::Instance, nullptr);
  EXPECT_FALSE(LiveryControl::Instance->liveryNameList.empty());
  ASSERT_TRUE(LiveryControl::shopVehicle);
  EXPECT_EQ(LiveryControl::shopVehicle(0), &rig.playerCar());
  // Back in the garage the city's vehicles are gone: the menu's list serves.
  rig.world().LoadScene("garage_scene");
  rig.Frames(3);
  GameObject* expected = CarrierControl::Instance && !CarrierControl::Instance->vehicleList.empty()
                             ? CarrierControl::Instance->vehicleList[0].get()
                             : nullptr;
  EXPECT_EQ(LiveryControl::shopVehicle(0), expected);
}

// Every label standing in the city is drawn: the renderer skips one without a
// material, so the hostage's "Help me!" and "Thank you!" never showed.
TEST(CityFixtures, EveryWorldLabelCanBeDrawn) {
  MissionRig rig(4);
  rig.Frames(3);
  bool hostage = false;
  for (TextMesh* t : rig.world().FindObjectsOfType<TextMesh>(true)) {
    EXPECT_FALSE(t->sharedMaterials().empty())
        << t->gameObject().name() << " \"" << t->text() << "\"";
    hostage = hostage || t->gameObject().name() == "HelpLabel";
  }
  EXPECT_TRUE(hostage) << "the hostage's label is not in the city";
}

}  // namespace
}  // namespace ronda
