#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_car_driver.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/kits/traffic/traffic_spawner.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "engine/physics/physics.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

constexpr float kStep = 0.02f;

TrafficLane Straight(const std::string& name, Vector3 a, Vector3 b, int points = 4) {
  TrafficLane l;
  l.name = name;
  for (int i = 0; i < points; ++i) {
    TrafficPoint p;
    p.position = a + (b - a) * (float(i) / float(points - 1));
    l.points.push_back(p);
  }
  return l;
}

// A crossing of two straight roads at the origin: lane 0 north-bound into
// lane 1, lane 2 east-bound into lane 3, both through junction 0.
struct Crossing {
  TestWorld tw;
  TrafficManager* tm = nullptr;
  GameObject* focus = nullptr;
  Crossing() {
    CreateFlatGround(tw.world);
    GameObject* go = tw.world.CreateGameObject("Traffic");
    tm = go->AddComponent<TrafficManager>();
    tm->AddLane(Straight("SouthIn", {0, 0, -150}, {0, 0, -6}));
    tm->AddLane(Straight("NorthOut", {0, 0, 6}, {0, 0, 150}));
    tm->AddLane(Straight("WestIn", {-150, 0, 0}, {-6, 0, 0}));
    tm->AddLane(Straight("EastOut", {6, 0, 0}, {150, 0, 0}));
    tm->Connect(0, 1, 0);
    tm->Connect(2, 3, 0);
    tm->BuildConflicts();
    focus = tw.world.CreateGameObject("Player");
    tm->player = focus;
  }
  ~Crossing() { TrafficManager::Instance = nullptr; }
  GameObject* Car(int lane, int segment, float along) {
    World::BuildScope scope(tw.world);
    CarBody body;
    GameObject* car = BuildKitCar(tw.world, body, "TrafficCar");
    car->AddComponent<TrafficNavigation>()->PlaceOn(lane, segment, along);
    car->AddComponent<TrafficCarAI>();
    car->AddComponent<TrafficCarDriver>();
    auto* nav = car->GetComponent<TrafficNavigation>();
    Vector3 t;
    Vector3 p = nav->PointAhead(0, &t);
    car->transform().SetPositionAndRotation(p + Vector3(0, 0.05f, 0), Quat::LookRotation(t));
    return car;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) tw.world.Step(kStep);
  }
};

TEST(TrafficLaneGraph, TurnPathsRunFromLaneEndToLaneStartAndCrossingTurnsConflict) {
  Crossing c;
  const TrafficConnector& ns = c.tm->lanes[0].connectors[0];
  EXPECT_NEAR(Vec3::Distance(ns.points.front().position, {0, 0, -6}), 0, 1e-3);
  EXPECT_NEAR(Vec3::Distance(ns.points.back().position, {0, 0, 6}), 0, 1e-3);
  ASSERT_EQ(ns.conflicts.size(), 1u);
  EXPECT_EQ(ns.conflicts[0], ConnectorId(2, 0));
  EXPECT_EQ(c.tm->lanes[0].junctionAtEnd, 0);
  EXPECT_EQ(c.tm->Connector(ConnectorId(9, 0)), nullptr);  // unknown ids read as none
}

TEST(TrafficNavigation, AdvanceRunsThroughTheTurnIntoTheNextLane) {
  Crossing c;
  GameObject* car = c.Car(0, 2, 40);  // 8 m before the line... plus the rest of the segment
  auto* nav = car->GetComponent<TrafficNavigation>();
  float toEnd = nav->DistanceToLaneEnd();
  EXPECT_NEAR(toEnd, 48.0f - 40.0f, 0.1f);
  nav->Advance(toEnd + 5);
  EXPECT_TRUE(nav->OnTurn());
  nav->Advance(20);
  EXPECT_FALSE(nav->OnTurn());
  EXPECT_EQ(nav->lane, 1);
  EXPECT_LT(nav->claimed, 0);  // the turn is released once through
}

TEST(TrafficCarAI, StopsBeforeAReservedPointAndGoesOnWhenReleased) {
  Crossing c;
  GameObject* car = c.Car(0, 0, 20);
  c.tm->lanes[0].points.back().reservationID = 77;  // a red light's hold on the stop line
  c.Run(25);
  auto* ai = car->GetComponent<TrafficCarAI>();
  float z = car->transform().position().z;
  EXPECT_EQ(ai->hold, TrafficCarAI::Hold::StopPoint);
  EXPECT_LT(z, -6.0f - 2.3f);  // the front stays behind the line
  EXPECT_GT(z, -6.0f - 8.0f);  // and it drove right up to it
  EXPECT_LT(std::abs(car->GetComponent<VehicleController>()->speed()), 0.3f);
  c.tm->lanes[0].points.back().reservationID = 0;
  c.Run(6);
  EXPECT_GT(car->transform().position().z, 6.0f);
}

TEST(TrafficCarAI, KeepsItsDistanceToAStandingCarAhead) {
  Crossing c;
  GameObject* front = c.Car(0, 1, 30);
  GameObject* back = c.Car(0, 0, 5);
  front->GetComponent<TrafficCarDriver>()->SetEnabled(false);
  front->GetComponent<TrafficCarAI>()->SetEnabled(
      false);  // taken over: it stands, others still see it
  front->GetComponent<VehicleController>()->handbrakeInput = 1;
  c.Run(25);
  float gap = front->transform().position().z - back->transform().position().z;
  EXPECT_GT(gap, 4.6f + 1.0f);
  EXPECT_LT(gap, 4.6f + 8.0f);
  EXPECT_EQ(back->GetComponent<TrafficCarAI>()->hold, TrafficCarAI::Hold::Car);
  EXPECT_EQ(c.tm->CarCount(), 2);
}

// The player's parked car at the start: a queue behind it waits behind the
// follow camera, also with the officer seated inside as a second obstacle.
TEST(TrafficCarAI, QueuesBehindThePlayersVehicleOutFromUnderTheCamera) {
  Crossing c;
  GameObject* parked = c.tw.world.CreateGameObject("PlayerCar");
  parked->transform().SetPosition({0, 0, -40});
  GameObject* seated = c.tw.world.CreateGameObject("Officer");
  seated->transform().SetPosition({0.5f, 0.3f, -40.2f});
  c.tm->obstacles = {parked, seated};
  c.tm->keepBackFrom = parked;
  c.tm->keepBackGap = 6.0f;
  GameObject* car = c.Car(0, 0, 5);
  c.Run(25);
  float gap = -40.0f - car->transform().position().z;
  EXPECT_GT(gap, 4.6f + 6.0f + 1.0f);
  EXPECT_LT(gap, 4.6f + 6.0f + 8.0f);
  EXPECT_EQ(car->GetComponent<TrafficCarAI>()->hold, TrafficCarAI::Hold::Car);
}

TEST(TrafficCarAI, YieldsWhileACrossingTurnIsTaken) {
  Crossing c;
  GameObject* east = c.Car(2, 2, 40);
  auto* eastNav = east->GetComponent<TrafficNavigation>();
  eastNav->Claim(ConnectorId(2, 0));
  east->GetComponent<TrafficCarDriver>()->SetEnabled(false);  // parked on its claim
  east->GetComponent<TrafficCarAI>()->SetEnabled(false);
  GameObject* north = c.Car(0, 2, 10);
  c.Run(12);
  auto* ai = north->GetComponent<TrafficCarAI>();
  EXPECT_EQ(ai->hold, TrafficCarAI::Hold::Yield);
  EXPECT_LT(north->transform().position().z, -6.0f);
  eastNav->ReleaseClaim();
  c.Run(6);
  EXPECT_GT(north->transform().position().z, 6.0f);
}

TEST(TrafficCarDriver, FarCarsGlideKinematicallyAndNearOnesDriveWithPhysics) {
  Crossing c;
  c.focus->transform().SetPosition({0, 0, 400});  // far from everything
  GameObject* car = c.Car(0, 0, 10);
  c.Run(3);
  auto* drv = car->GetComponent<TrafficCarDriver>();
  EXPECT_TRUE(drv->kinematic());
  EXPECT_GT(car->transform().position().z, -140.0f + 2.0f);
  c.focus->transform().SetPosition(car->transform().position() + Vector3(0, 0, 30));
  c.Run(0.1f);
  EXPECT_FALSE(drv->kinematic());
  EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
}

TEST(TrafficSpawner, KeepsTheAmountOutOfViewAndRecyclesCarsLeftBehind) {
  Crossing c;
  for (int i = 0; i < 2; ++i)
    c.tw.world.RegisterTemplate("Traffic/test" + std::to_string(i), [](World& w) {
      CarBody body;
      GameObject* car = BuildKitCar(w, body, "TrafficCar");
      car->AddComponent<TrafficNavigation>();
      car->AddComponent<TrafficCarAI>();
      car->AddComponent<TrafficCarDriver>();
      return car;
    });
  GameObject* cam = c.tw.world.CreateGameObject("Camera");
  cam->transform().SetPositionAndRotation({0, 2, -60}, Quat::LookRotation(Vec3::forward));
  c.tm->viewer = cam;
  c.focus->transform().SetPosition({0, 0, -60});
  auto* sp = c.tw.world.CreateGameObject("Spawner")->AddComponent<TrafficSpawner>();
  sp->vehicles = {{"Traffic/test0", 3}, {"Traffic/test1", 12}};
  sp->amount = 6;
  sp->maxDistance = 100;
  sp->Tick();  // the first fill may place anywhere
  c.Run(0.5f);
  EXPECT_EQ(sp->ActiveCount(), 6);
  EXPECT_EQ(c.tm->CarCount(), 6);
  for (auto& car : sp->activeCars()) {
    int id = car->GetComponent<TrafficCarAI>()->vehicleId;
    EXPECT_TRUE(id == 3 || id == 12);
    EXPECT_LE(c.tm->PlayerDistance(car->transform().position()), 100.0f + 1.0f);
  }
  // Later cars never appear in view: move the player far along and watch.
  c.focus->transform().SetPosition({60, 0, 0});
  cam->transform().SetPositionAndRotation({60, 2, 0}, Quat::LookRotation(Vec3::forward));
  for (int i = 0; i < 40; ++i) {
    std::vector<GameObject*> before;
    for (auto& car : sp->activeCars()) before.push_back(car.get());
    c.Run(0.26f);
    for (auto& car : sp->activeCars()) {
      if (std::find(before.begin(), before.end(), car.get()) == before.end()) {
        EXPECT_FALSE(c.tm->InView(car->transform().position(), 1e6f)) << "placed in view";
      }
    }
  }
  EXPECT_EQ(sp->ActiveCount(), 6);
  for (auto& car : sp->activeCars())
    EXPECT_LE(c.tm->PlayerDistance(car->transform().position()), 100.0f + 15.0f + 30.0f);
  sp->amount = 2;
  c.Run(1);
  EXPECT_LE(sp->ActiveCount(), 2 + 2);  // cars in view stay until unseen
}

// The start point: the first fill places no car by the player or his camera,
// nor on his own lane within reach behind him, whatever the dice.
TEST(TrafficSpawner, FirstFillKeepsThePlayerAndHisCameraClear) {
  for (uint32_t seed : {1u, 7u, 42u, 20240517u, 99991u}) {
    Crossing c;
    c.tw.world.RegisterTemplate("Traffic/test", [](World& w) {
      CarBody body;
      GameObject* car = BuildKitCar(w, body, "TrafficCar");
      car->AddComponent<TrafficNavigation>();
      car->AddComponent<TrafficCarAI>();
      car->AddComponent<TrafficCarDriver>();
      return car;
    });
    c.focus->transform().SetPosition({0, 0, -40});
    GameObject* cam = c.tw.world.CreateGameObject("Camera");
    cam->transform().SetPositionAndRotation({0, 2.5f, -48}, Quat::LookRotation(Vec3::forward));
    c.tm->viewer = cam;
    auto* sp = c.tw.world.CreateGameObject("Spawner")->AddComponent<TrafficSpawner>();
    sp->vehicles = {{"Traffic/test", 3}};
    sp->seed = seed;
    sp->amount = 24;
    sp->spawnClearance = 8;
    sp->maxDistance = 150;
    c.Run(0.05f);  // Start seeds the dice; the first check is the warm fill
    ASSERT_GT(sp->ActiveCount(), 8) << "seed " << seed;
    for (auto& car : sp->activeCars()) {
      Vector3 p = car->transform().position();
      EXPECT_GE(Vec3::Distance({p.x, 0, p.z}, {0, 0, -40}), sp->keepClearRadius) << seed;
      EXPECT_GE(Vec3::Distance({p.x, 0, p.z}, {0, 0, -48}), sp->keepClearRadius) << seed;
      bool behindInLane = std::abs(p.x) < 1 && p.z < -40 && p.z > -40 - sp->approachClear;
      EXPECT_FALSE(behindInLane) << "seed " << seed << " at z " << p.z;
    }
  }
}

}  // namespace
}  // namespace ronda

namespace ronda {
namespace {

// Cars stop for people walking in their lane; one who waits for the car in
// turn would hold it for ever, so a car kept waiting edges on past.
TEST(TrafficCarAI, StopsForAWalkerAndEdgesOnWhenKeptWaiting) {
  Crossing c;
  GameObject* walker = c.tw.world.CreateGameObject("Walker");
  walker->transform().SetPosition({0, 0, -90});
  c.tm->walkers.push_back(walker);
  c.focus->transform().SetPosition({0, 0, -110});
  GameObject* car = c.Car(0, 0, 5);
  c.Run(12);
  auto* ai = car->GetComponent<TrafficCarAI>();
  float z = car->transform().position().z;
  EXPECT_LT(z, -90.0f - 4.0f);
  EXPECT_GT(z, -90.0f - 12.0f);
  c.Run(40);
  EXPECT_GT(car->transform().position().z, -90.0f);
  (void)ai;
}

}  // namespace
}  // namespace ronda
