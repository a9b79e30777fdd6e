// The officer walks to a police vehicle, gets in with "I", drives it to
// 60 km/h on the "Vertical" axis, brakes to a stop, is refused "O" until the
// handbrake toggle is on and the speed is below 5 km/h, then steps out at the
// door point and collides with nothing for half a second. On a motorbike he
// wears the helmet while riding.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "game/core/data_manager.h"
#include "game/core/database_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

constexpr float kDt = 0.02f;

struct Drive {
  TestWorld tw;
  World& world = tw.world;
  ScriptedInput& in = world.Get<ScriptedInput>();
  PlayerData savedData = DataManager::PlayerDatas;
  GameManager* gm = nullptr;
  VehicleCameraController* cam = nullptr;
  GameObject* officer = nullptr;
  GameObject* vehicle = nullptr;
  VehicleVisualEffects* vfx = nullptr;
  VehicleEvents* events = nullptr;
  VehicleStandardInput* input = nullptr;

  explicit Drive(int vehicleIndex) {
    RegisterOfficerTemplates();
    DataManager::PlayerDatas.carUnlocks[size_t(vehicleIndex)] = 1;
    World::BuildScope scope(world);
    CreateFlatGround(world, 600);
    world.CreateGameObject("EventSystem")->AddComponent<EventSystemManager>();
    world.CreateGameObject("Database")->AddComponent<DatabaseManager>();
    gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    GameObject* camObject = world.CreateGameObject("MainCamera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    cam = camObject->AddComponent<VehicleCameraController>();
    vehicle = BuildVehicle(world, vehicleIndex, {0, 0.05f, 0});
    vfx = vehicle->GetComponent<VehicleVisualEffects>();
    events = vehicle->GetComponent<VehicleEvents>();
    input = vehicle->GetComponent<VehicleStandardInput>();
    // Four metres out on the door side, facing the vehicle (the camera sets his heading).
    Vector3 door = vfx->enterCarTrans->position();
    officer = BuildOfficer(world, {door.x + 4, 0.05f, door.z}, Quat::Euler(0, -90, 0));
    cam->SetTarget(&officer->transform());
    cam->orbitYaw = -90;
  }
  ~Drive() { DataManager::PlayerDatas = savedData; }

  PlayerMovements& move() const { return *officer->GetComponent<PlayerMovements>(); }
  CharacterController& cc() const { return *officer->GetComponent<CharacterController>(); }
  PlayerEquipments& equip() const { return *officer->GetComponent<PlayerEquipments>(); }
  float Kmh() const { return vfx->GetVehicleSpeed(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  /// Steps until `done` or `seconds` pass; false on timeout.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      world.Step(kDt);
    }
    return done();
  }
  void Press(const char* key) {
    in.Press(key);
    Frames(2);
  }
  /// The collider a ray straight down onto the officer's head meets first.
  Collider* Above() const {
    RaycastHit hit;
    Vector3 p = officer->transform().position();
    if (!Physics::Raycast(p + Vector3(0, 3, 0), Vec3::down, hit, 5, Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore))
      return nullptr;
    return hit.collider;
  }
  int Worn(const std::string& id) const {
    int n = 0;
    for (Transform* t : equip().equipBase->children())
      if (t->gameObject().name() == id + "(Clone)" && t->gameObject().activeSelf()) ++n;
    return n;
  }
  bool HelmetOn() const {
    Transform* h = equip().helmBase;
    return h->childCount() > 0 && h->GetChild(0)->gameObject().activeSelf();
  }

  void WalkToTheDoor() {
    Frames(10);  // lands; the uniform goes on
    in.SetAxis("Vertical", 1);
    ASSERT_TRUE(Until([&] { return events->playerInTriggerArea; }, 3)) << "never reached the door";
    in.SetAxis("Vertical", 0);
    Frames(5);
  }

  void EnterDriveAndStop() {
    Press("I");
    ASSERT_TRUE(move().InsideCar());
    EXPECT_TRUE(vfx->vehicleOccupied);
    EXPECT_FALSE(cc().enabled());
    EXPECT_EQ(cam->target(), &vehicle->transform());
    EXPECT_EQ(gm->playerVehicle.get(), vehicle);

    in.SetAxis("Vertical", 1);
    ASSERT_TRUE(Until([&] { return Kmh() >= 60; }, 20)) << "reached only " << Kmh();
    // He rides along on the seat.
    EXPECT_LT(Vec3::Distance(officer->transform().position(), vfx->driveCarTrans->position()),
              1e-3f);

    // Too fast, handbrake off: refused.
    Press("O");
    EXPECT_TRUE(move().InsideCar());

    in.SetAxis("Vertical", -1);
    ASSERT_TRUE(Until([&] { return Kmh() < 30; }, 10));
    // Handbrake on but still too fast: refused.
    Press("B");
    ASSERT_TRUE(input->IsHandbrake());
    Press("O");
    EXPECT_TRUE(move().InsideCar());
    Press("B");  // off again
    ASSERT_FALSE(input->IsHandbrake());

    // Brake to a stop (letting go before the axis would back the vehicle up).
    ASSERT_TRUE(Until([&] { return Kmh() < 2; }, 15));
    in.SetAxis("Vertical", 0);
    ASSERT_TRUE(Until([&] { return std::fabs(Kmh()) < 0.5f; }, 5));
    ASSERT_LT(std::fabs(Kmh()), 5);

    // Slow enough, handbrake off: refused.
    Press("O");
    EXPECT_TRUE(move().InsideCar());
  }

  void ExitAtTheDoor() {
    Press("B");
    ASSERT_TRUE(input->IsHandbrake());
    in.Press("O");
    ASSERT_TRUE(Until([&] { return !move().InsideCar(); }, 0.1f));
    Vector3 door = vfx->enterCarTrans->position();
    EXPECT_LT(Vec3::Distance(officer->transform().position(), door), 1e-3f);
    EXPECT_EQ(cam->target(), &officer->transform());
    EXPECT_FALSE(vfx->vehicleOccupied);
    EXPECT_EQ(gm->playerVehicle.get(), vehicle);

    // Half a second of colliding with nothing: a ray onto his head misses him.
    float ghost = 0;
    while (!cc().enabled() && ghost < 1) {
      EXPECT_NE(Above(), &cc()) << "at " << ghost << " s";
      Frames(1);
      ghost += kDt;
    }
    EXPECT_NEAR(ghost, PlayerMovements::kExitGhostSeconds, 2 * kDt);
    Frames(1);
    EXPECT_EQ(Above(), &cc());
    EXPECT_LT(Vec3::Distance(officer->transform().position(), door), 0.1f);
  }
};

TEST(EnterExitVehicle, OfficerDrivesThePoliceCarAndStepsOutAtTheDoor) {
  Drive d(kStandardPoliceCar);
  ASSERT_FALSE(d.vfx->isMotorbike);
  d.WalkToTheDoor();
  d.EnterDriveAndStop();
  EXPECT_FALSE(d.HelmetOn());
  EXPECT_EQ(d.Worn("EQ-POLANTAS-HAT"), 1);
  d.ExitAtTheDoor();
}

TEST(EnterExitVehicle, OfficerRidesThePoliceMotorbikeWithTheHelmetOn) {
  Drive d(kStandardPoliceBike);
  ASSERT_TRUE(d.vfx->isMotorbike);
  d.WalkToTheDoor();
  EXPECT_EQ(d.Worn("EQ-POLANTAS-HAT"), 1);
  d.EnterDriveAndStop();
  // Riding: helmet on, hat off, belt and vest once each.
  EXPECT_TRUE(d.HelmetOn());
  EXPECT_EQ(d.Worn("EQ-POLANTAS-HAT"), 0);
  EXPECT_EQ(d.Worn("EQ-POLANTAS-BELT"), 1);
  EXPECT_EQ(d.Worn("EQ-POLANTAS-VEST"), 1);
  d.ExitAtTheDoor();
  EXPECT_FALSE(d.HelmetOn());
  EXPECT_EQ(d.Worn("EQ-POLANTAS-HAT"), 1);
  EXPECT_EQ(d.Worn("EQ-POLANTAS-BELT"), 1);
  EXPECT_EQ(d.Worn("EQ-POLANTAS-VEST"), 1);
}

}  // namespace
}  // namespace ronda::officer_test
