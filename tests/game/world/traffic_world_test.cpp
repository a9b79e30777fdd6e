/*
 * Drives the city's traffic behaviours in small physics worlds: cars pulling over for a siren, a
 * follower keeping its distance, a distance watch, a counting volume and traffic lights. Rig
 * supplies the flat ground, the GameManager and a fixed-step clock, and the rigs derived from it
 * add the cars, volumes or lanes that a group of tests needs. A test places objects and sets
 * switches, advances the world by whole steps, then reads the components' public fields. Values
 * that a component should start with are set before the first step, and the step counts matter
 * because several checks ask on which step a change appears.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_car_driver.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/player/player_inputs.h"
#include "game/world/car_ai_control.h"
#include "game/world/car_ai_distance.h"
#include "game/world/car_ai_trigger.h"
#include "game/world/car_controller.h"
#include "game/world/traffic_counter.h"
#include "game/world/ts_traffic_light.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// One physics step, so 50 steps make a second. Short runs are best read as step counts: Run(0.04f)
// is two steps and Run(0.1f) is five.
constexpr float kStep = 0.02f;

struct Rig {
  TestWorld tw;
  GameManager* gm = nullptr;
  Rig() {
    CreateFlatGround(tw.world);
    gm = tw.world.CreateGameObject("GameManager")->AddComponent<GameManager>();
  }
  // The manager pointer is static and would outlive this rig's world. Clearing it keeps a later
  // test, above all the one for a light without a manager, from finding a manager that is gone.
  ~Rig() { TrafficManager::Instance = nullptr; }
  // Repeated adding of 0.02f is not exact, so the margin of 1e-4 prevents an extra step when the
  // sum lands just under the target. For 0.1 s, t takes the values 0 to 0.08 and the loop ends
  // after five steps.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kStep) tw.world.Step(kStep);
  }
  // The box is centred on `at`, so it reaches half of `size` to each side. With `trigger` set it
  // is a volume that reports overlaps, otherwise a solid collider.
  GameObject* Box(const std::string& name, const std::string& tag, Vector3 at, Vector3 size,
                  bool trigger) {
    GameObject* go = tw.world.CreateGameObject(name);
    go->SetTag(tag);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
};

// --- pull-over ------------------------------------------------------------------

struct PullOverRig : Rig {
  GameObject* player = nullptr;
  GameObject* car = nullptr;
  CarAITrigger* trigger = nullptr;
  // The player stands off along x and the car at the origin, so playerDistance is the gap between
  // them. The car starts inside the marker volume, whose tag decides the side it pulls over to:
  // "RoadLeft" or "RoadRight".
  explicit PullOverRig(float playerDistance, const char* marker = "RoadLeft") {
    player = tw.world.CreateGameObject("PlayerCar");
    player->transform().SetPosition({playerDistance, 0, 0});
    gm->SetPlayerVehicle(player);
    Box("Marker", marker, {0, 0.5f, 0}, {6, 1, 200}, true);
    World::BuildScope scope(tw.world);
    CarBody body;
    car = BuildKitCar(tw.world, body, "TrafficCar", {0, 0.05f, 0});
    car->AddComponent<TrafficNavigation>();
    car->AddComponent<TrafficCarAI>();
    car->AddComponent<TrafficCarDriver>();
    trigger = car->AddComponent<CarAITrigger>();
  }
  // True only when all three kit components are on. A false result therefore proves that at least
  // one is off, not that all of them are.
  bool KitEnabled() const {
    return car->GetComponent<TrafficNavigation>()->enabled() &&
           car->GetComponent<TrafficCarAI>()->enabled() &&
           car->GetComponent<TrafficCarDriver>()->enabled();
  }
};

// The limit is inclusive: 190 m still reacts and 191 m does not. The first half second runs with
// the siren off, which shows that a player nearby is not enough by itself.
TEST(CarAITrigger, ReactsToTheSirenWithin190MetresOnly) {
  struct Case {
    float distance;
    bool pullsOver;
  };
  for (Case c : {Case{190.0f, true}, Case{191.0f, false}, Case{20.0f, true}}) {
    PullOverRig r(c.distance);
    r.Run(0.5f);
    EXPECT_FALSE(r.trigger->IsPulledOver()) << "no siren yet";
    r.gm->SetIsSirineOn(true);
    r.Run(0.1f);
    EXPECT_EQ(r.trigger->IsPulledOver(), c.pullsOver) << c.distance;
    EXPECT_EQ(r.KitEnabled(), !c.pullsOver) << c.distance;
  }
}

TEST(CarAITrigger, TurnsToTheKerbDrivesFortyMetresStopsAndTurnsBack) {
  PullOverRig r(20);
  r.Run(0.5f);
  Vector3 start = r.car->transform().position();
  r.gm->SetIsSirineOn(true);
  // Two steps are enough for the siren to be noticed and the move to begin, while the car is still
  // close to `start`, so the aim point can be measured from there.
  r.Run(0.04f);
  ASSERT_TRUE(r.trigger->m_isMoving);
  EXPECT_FALSE(r.trigger->m_isCooldown);
  EXPECT_TRUE(r.trigger->m_isMoveLeft);
  // The aim point lies 4 m ahead and 2 m to the left.
  Vector3 aim = r.trigger->m_targetPos - start;
  EXPECT_NEAR(aim.z, 4.0f, 0.2f);
  EXPECT_NEAR(aim.x, -2.0f, 0.2f);
  r.Run(0.24f);
  // DeltaAngle gives a signed angle, so a turn to the left compares as negative even if the yaw is
  // stored as something like 333 degrees. The expected value is atan2(-2, 4), about -26.6 degrees.
  float yaw = Mathf::DeltaAngle(0, r.car->transform().eulerAngles().y);
  EXPECT_NEAR(yaw, std::atan2(-2.0f, 4.0f) * Mathf::Rad2Deg, 4.0f);  // turned within 0.2 s
  // About 2.3 s after the siren began the drive must be over and the cooldown reached. The
  // distance is taken in the ground plane, so settling on the suspension does not count.
  r.Run(2.0f);
  EXPECT_TRUE(r.trigger->m_isCooldown);
  Vector3 moved = r.car->transform().position() - start;
  EXPECT_NEAR(Vec3::Magnitude(Vector3(moved.x, 0, moved.z)), 40.0f, 3.0f);
  r.Run(0.3f);
  EXPECT_NEAR(Mathf::DeltaAngle(0, r.car->transform().eulerAngles().y), 0.0f,
              2.0f);  // former heading
  Vector3 held = r.car->transform().position();
  r.Run(3.0f);
  EXPECT_LT(Vec3::Distance(held, r.car->transform().position()),
            0.5f);  // waits while the siren sounds
  EXPECT_FALSE(r.KitEnabled());
  r.gm->SetIsSirineOn(false);
  r.Run(0.04f);
  EXPECT_FALSE(r.trigger->IsPulledOver());
  EXPECT_TRUE(r.KitEnabled());
}

TEST(CarAITrigger, SirenOffHalfwayHandsTheCarBackAtOnce) {
  PullOverRig r(20, "RoadRight");
  r.Run(0.5f);
  r.gm->SetIsSirineOn(true);
  // One second falls inside the drive, before the cooldown that the previous test sees by about
  // 2.3 s, so the siren stops while the car is still moving.
  r.Run(1.0f);
  ASSERT_TRUE(r.trigger->m_isMoving);
  EXPECT_TRUE(r.trigger->m_isMoveRight);
  r.gm->SetIsSirineOn(false);
  // A single step has to be enough: the kit is back on, the pull-over has ended and its timer is
  // at zero again.
  r.tw.world.Step(kStep);
  EXPECT_TRUE(r.KitEnabled());
  EXPECT_FALSE(r.trigger->IsPulledOver());
  EXPECT_EQ(r.trigger->timeSinceStarted, 0.0f);
}

// --- follower -------------------------------------------------------------------

struct FollowerRig : Rig {
  GameObject* target = nullptr;
  VehicleController* targetCar = nullptr;
  GameObject* follower = nullptr;
  CarController* drive = nullptr;
  CarAIControl* ai = nullptr;
  // The target stands `distance` metres ahead along z and is also the player's vehicle. The
  // follower begins at the origin.
  FollowerRig(float distance, bool bus = false, float minDistance = 0) {
    CarBody body;
    target = BuildKitCar(tw.world, body, "Player", {0, 0.05f, distance});
    targetCar = target->GetComponent<VehicleController>();
    gm->SetPlayerVehicle(target);
    // The scope stays open until the constructor returns, so m_isBus and m_minDistance are already
    // set when it closes.
    World::BuildScope scope(tw.world);
    follower = BuildKitCar(tw.world, body, "Follower", {0, 0.05f, 0});
    // The kit's own controller is switched off so that only CarController drives the wheels.
    follower->GetComponent<VehicleController>()->SetEnabled(false);
    drive = follower->AddComponent<CarController>();
    // Relies on the first four children of a kit car being its wheels, each with a WheelCollider.
    for (int i = 0; i < 4; ++i)
      drive->m_wheelColliders[size_t(i)] =
          follower->transform().GetChild(i)->gameObject().GetComponent<WheelCollider>();
    ai = follower->AddComponent<CarAIControl>();
    ai->m_isBus = bus;
    ai->m_minDistance = minDistance;
  }
};

// Beyond the maximum distance the cap is twice the top speed, 400. Inside the band it shrinks with
// the gap: 20 m of 30 gives 200 * 20 / 30, about 133 km/h. Closer than the minimum, as with 10 m
// against 12, it is 0.
TEST(CarController, SpeedCapFollowsTheDistanceBands) {
  struct Case {
    float distance, minDistance;
    float expectedCap;  // km/h, target standing (c = 0)
  };
  // maxDistance 30, topspeed 200, target at rest.
  for (Case c : {Case{60, 0, 400}, Case{20, 0, 200 * 20.0f / 30}, Case{10, 12, 0},
                 Case{15.5f, 0, 200 * 15.5f / 30}}) {
    FollowerRig r(c.distance, false, c.minDistance);
    r.Run(0.1f);
    // The tolerance is 3% of the cap plus 0.5, since the gap may change a little during the five
    // steps. The fixed part leaves some room when the expected cap is 0.
    EXPECT_NEAR(r.drive->m_tpd, c.expectedCap, c.expectedCap * 0.03f + 0.5f) << c.distance;
  }
}

TEST(CarController, AFollowerTooCloseDropsBackAndCoastsWhileTheTargetStands) {
  // A gap of 8 m is inside the minimum of 10 m, so the cap falls to zero and the wheels get no
  // torque.
  FollowerRig r(8, false, 10);
  r.Run(0.5f);
  EXPECT_NEAR(r.drive->m_tpd, 0.0f, 0.01f);
  for (auto* w : r.drive->m_wheelColliders) EXPECT_EQ(w->motorTorque(), 0.0f);
  EXPECT_LT(Vec3::Magnitude(r.follower->GetComponent<Rigidbody>()->velocity()), 0.2f);
  // Far behind: full thrust and a cap above the top speed.
  FollowerRig far(60);
  far.Run(0.1f);
  for (auto* w : far.drive->m_wheelColliders) EXPECT_EQ(w->motorTorque(), 7000.0f);
}

// Both limits move by 7 m: 30 becomes 37 and 5 becomes 12. No step is run before the values are
// read, so the shift must already be in place when the rig is built.
TEST(CarAIControl, ABusKeepsItsBandSevenMetresFurtherOut) {
  FollowerRig bus(20, true, 5);
  FollowerRig car(20, false, 5);
  EXPECT_EQ(bus.ai->m_maxDistance, 37.0f);
  EXPECT_EQ(bus.ai->m_minDistance, 12.0f);
  EXPECT_EQ(car.ai->m_maxDistance, 30.0f);
  EXPECT_EQ(car.ai->m_minDistance, 5.0f);
}

TEST(CarAIControl, SteersTowardsTheTargetAndTheSensitivityFollowsItsSpeed) {
  FollowerRig r(40);
  // Moves the target 25 m to the side but keeps it 40 m ahead, so a positive steering angle means
  // a turn to the right.
  r.target->transform().SetPosition({25, 0.05f, 40});
  r.Run(0.1f);
  EXPECT_GT(r.drive->m_steerAngle, 0.0f);      // the target is to the right
  EXPECT_EQ(r.ai->m_steerSensitivity, 0.04f);  // a standing target: most sensitive
}

TEST(CarAIDistance, FlagsACarLeftBehindAndPutsItBackWhenDisabled) {
  Rig r;
  GameObject* player = r.tw.world.CreateGameObject("PlayerCar");
  r.gm->SetPlayerVehicle(player);
  GameObject* car = r.tw.world.CreateGameObject("Escorted");
  car->transform().SetPosition({0, 0, 5});
  auto* d = car->AddComponent<CarAIDistance>();
  r.Run(0.1f);
  EXPECT_FALSE(d->IsStuck());
  // The player stays at the origin, so the measured distance equals the car's z. At 5 m the car is
  // not flagged, at 101 m it is.
  car->transform().SetPosition({0, 0, 101});
  r.Run(0.1f);
  EXPECT_TRUE(d->IsStuck());
  EXPECT_NEAR(d->distance, 101.0f, 0.01f);
  // Disabling returns the car to z = 5, where it stood during the first run. Enabling it again
  // clears the flag at once, without a step in between.
  d->SetEnabled(false);
  EXPECT_NEAR(car->transform().position().z, 5.0f, 1e-4);
  d->SetEnabled(true);
  EXPECT_FALSE(d->stuck);
}

// --- counter --------------------------------------------------------------------

struct CounterRig : Rig {
  TrafficCounter* counter = nullptr;
  // The volume covers z from -2 to 2. A mover's hull is 4.4 m long, so the two overlap while the
  // mover is within 4.2 m of the centre, and a pass ending at 10 or -10 is well clear.
  CounterRig() {
    counter =
        Box("Counter", "Untagged", {0, 1, 0}, {8, 2, 4}, true)->AddComponent<TrafficCounter>();
    gm->vehicleMax = 100;
  }
  /// A kinematic body with a collider of `tag` two levels down, driven through the volume along z.
  GameObject* Mover(const std::string& tag) {
    GameObject* root = tw.world.CreateGameObject("Mover");
    root->transform().SetPosition({0, 1, -10});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* body = tw.world.CreateGameObject("Body", &root->transform());
    GameObject* hull = tw.world.CreateGameObject("Hull", &body->transform());
    // Only the hull carries the tag, not the root with the rigidbody, so the counter has to judge
    // by the collider it meets.
    hull->SetTag(tag);
    hull->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 4.4f});
    return root;
  }
  // Takes 41 steps, with both ends included, so the mover finishes exactly at `to`. A pass from
  // -10 to 10 advances 0.5 m per step, too little to jump over the volume.
  void Pass(GameObject* m, float from, float to) {
    for (int i = 0; i <= 40; ++i) {
      m->transform().SetPosition({0, 1, from + (to - from) * i / 40.0f});
      tw.world.Step(kStep);
    }
  }
};

TEST(TrafficCounter, CountsEveryDriveOutOfTheVolume) {
  CounterRig r;
  GameObject* car = r.Mover("TrafficCar");
  r.Pass(car, -10, 10);
  EXPECT_EQ(r.gm->vehicleCount, 1);
  r.Pass(car, 10, -10);  // back in and out again: a second count
  EXPECT_EQ(r.gm->vehicleCount, 2);
  EXPECT_EQ(r.counter->counted, 2);
}

TEST(TrafficCounter, CountsOnlyTrafficColliders) {
  struct Case {
    const char* tag;
    int counted;
  };
  // Pedestrians' hit colliders carry the traffic tag and are counted too.
  for (Case c :
       {Case{"TrafficCar", 1}, Case{"PlayerCar", 0}, Case{"Player", 0}, Case{"Untagged", 0}}) {
    CounterRig r;
    r.Pass(r.Mover(c.tag), -10, 10);
    EXPECT_EQ(r.gm->vehicleCount, c.counted) << c.tag;
  }
}

TEST(TrafficCounter, ACarTakenOffTheRoadInsideTheVolumeIsNotCounted) {
  CounterRig r;
  GameObject* car = r.Mover("TrafficCar");
  // Stops in the middle of the volume. Entering adds nothing to the count, and being deactivated
  // there must not pass for driving out.
  r.Pass(car, -10, 0);
  car->SetActive(false);  // recycled by the spawner where it stood
  r.Run(0.1f);
  EXPECT_EQ(r.gm->vehicleCount, 0);
}

// --- traffic lights -------------------------------------------------------------

struct LightRig : Rig {
  TrafficManager* tm = nullptr;
  TSTrafficLight* light = nullptr;
  GameObject* marker = nullptr;
  // Builds two joined lanes of three points each and a light that runs through `lamps` in the
  // order given. The light's own volume covers z from 37 to 43, which matters for the officer.
  explicit LightRig(std::vector<std::pair<LightType, float>> lamps) {
    tm = tw.world.CreateGameObject("Traffic")->AddComponent<TrafficManager>();
    TrafficLane lane;
    for (int i = 0; i < 3; ++i) {
      TrafficPoint p;
      p.position = {0, 0, float(i) * 10};
      lane.points.push_back(p);
    }
    int a = tm->AddLane(lane);
    int b = tm->AddLane(lane);
    tm->Connect(a, b, 0);
    GameObject* go = Box("TrafficLight", "Untagged", {0, 1, 40}, {6, 2, 6}, true);
    light = go->AddComponent<TSTrafficLight>();
    for (auto [type, time] : lamps) {
      TSLight l;
      l.lightType = type;
      l.lightTime = time;
      l.lampObject = tw.world.CreateGameObject(LightTypeName(type), &go->transform());
      light->lights.push_back(l);
    }
    // Between them the two entries cover what Held and ConnectorHeld read: the last point of lane
    // 0 and its first connector.
    light->pointsNormalLight = {{0, -1, 2}, {0, 0, 0}};
    marker = tw.world.CreateGameObject("ControlSpot", &go->transform());
  }
  bool Held() const { return tm->lanes[0].points[2].reservationID != 0; }
  bool ConnectorHeld() const { return tm->lanes[0].connectors[0].isReservedByTrafficLight; }
};

TEST(TSTrafficLight, CyclesReleaseForGreenAndHoldForYellowAndRed) {
  LightRig r({{LightType::Green, 20}, {LightType::Yellow, 5}, {LightType::Red, 20}});
  r.Run(0.1f);
  EXPECT_EQ(r.tm->lanes[0].trafficLight.get(), r.light);
  struct Probe {
    float at;
    bool held;
    LightType lit;
  };
  // Probe times count from the start of the world, and 0.1 s has already run. Each pass advances
  // only the difference to the next probe.
  float now = 0.1f;
  // The cycle lasts 20 + 5 + 20 = 45 s. Yellow begins at 20, red at 25, green again at 45 and the
  // second yellow at 65, and most probes sit 0.1 s, or five steps, from a change.
  for (Probe p : {Probe{10, false, LightType::Green}, Probe{19.9f, false, LightType::Green},
                  Probe{20.1f, true, LightType::Yellow}, Probe{26, true, LightType::Red},
                  Probe{44.9f, true, LightType::Red}, Probe{45.1f, false, LightType::Green},
                  Probe{65.1f, true, LightType::Yellow}}) {
    r.Run(p.at - now);
    now = p.at;
    EXPECT_EQ(r.Held(), p.held) << p.at;
    EXPECT_EQ(r.ConnectorHeld(), p.held) << p.at;
    EXPECT_EQ(r.light->LitLamp(), p.lit) << p.at;
    EXPECT_EQ(r.light->lights[size_t(r.light->lightToPlay)].lampObject->activeSelf(), true);
  }
  EXPECT_FALSE(r.marker->activeSelf());
}

TEST(TSTrafficLight, YellowKeepsWhatGreenLeftWhenItDoesNotStopTraffic) {
  LightRig r({{LightType::Green, 20}, {LightType::Yellow, 5}, {LightType::Red, 20}});
  // Set before the first step. At 22 s the lamp is yellow, but the lane stays released as green
  // left it.
  r.light->yellowLightsStopTraffic = false;
  r.Run(22);
  EXPECT_EQ(r.light->LitLamp(), LightType::Yellow);
  EXPECT_FALSE(r.Held());
}

TEST(TSTrafficLight, ManualControlFollowsTheOfficerFrameByFrame) {
  LightRig r({{LightType::Green, 20},
              {LightType::Yellow, 5},
              {LightType::Red, 20},
              {LightType::NoLights, 1}});
  r.Run(0.1f);
  GameObject* officer = r.Box("Officer", "Player", {0, 1, 60}, {0.6f, 1.8f, 0.6f}, false);
  auto* rb = officer->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  auto* input = officer->AddComponent<PlayerInputs>();
  // Only sets the request; the lamps, the marker and the hold are checked after the next step.
  // Manual control lights the NoLights lamp, index 3, in place of green.
  r.light->StartTrafficMission(true);
  r.tw.world.Step(kStep);
  EXPECT_TRUE(r.light->IsManual());
  EXPECT_TRUE(r.marker->activeSelf());
  EXPECT_FALSE(r.light->lights[0].lampObject->activeSelf());
  EXPECT_TRUE(r.light->lights[3].lampObject->activeSelf());
  EXPECT_TRUE(r.Held());  // nobody directs: held
  officer->transform().SetPosition({0, 1, 40});
  // Entering and directing are separate steps: the first notes the player in range, and the second
  // sets his trafficControl flag and releases the lanes.
  r.tw.world.Step(kStep);  // first step in the area
  EXPECT_TRUE(r.light->playerInRange);
  EXPECT_FALSE(input->trafficControl);
  r.tw.world.Step(kStep);
  EXPECT_FALSE(r.Held());
  EXPECT_TRUE(input->trafficControl);  // from the second step on
  // A traffic car leaving the area does not clear the flag.
  GameObject* car = r.Box("Car", "TrafficCar", {0, 1, 38}, {1.8f, 1.4f, 4}, false);
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  r.tw.world.Step(kStep);
  car->transform().SetPosition({0, 1, 80});
  r.tw.world.Step(kStep);
  r.tw.world.Step(kStep);
  EXPECT_TRUE(input->trafficControl);
  EXPECT_FALSE(r.Held());
  officer->transform().SetPosition({0, 1, 60});
  r.tw.world.Step(kStep);
  r.tw.world.Step(kStep);
  EXPECT_TRUE(r.Held());
  EXPECT_FALSE(input->trafficControl);
  EXPECT_FALSE(r.light->playerInRange);
  // Cleared: back to the cycle from the green lamp.
  r.light->StartTrafficMission(false);
  r.tw.world.Step(kStep);
  EXPECT_EQ(r.light->LitLamp(), LightType::Green);
  EXPECT_FALSE(r.Held());
  EXPECT_FALSE(r.marker->activeSelf());
}

// Uses a bare TestWorld rather than a Rig, so no TrafficManager is created. The lamp stays dark,
// and a request for manual control leaves LitLamp at NoLights.
TEST(TSTrafficLight, WithoutAManagerItNeitherCyclesNorTouchesLanes) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("TrafficLight");
  auto* light = go->AddComponent<TSTrafficLight>();
  TSLight l;
  l.lampObject = tw.world.CreateGameObject("Green", &go->transform());
  light->lights.push_back(l);
  tw.Frames(3);
  EXPECT_FALSE(light->weHaveManager);
  EXPECT_FALSE(l.lampObject->activeSelf());
  light->StartTrafficMission(true);  // nothing to take over
  tw.Frames(2);
  EXPECT_EQ(light->LitLamp(), LightType::NoLights);
}

}  // namespace
}  // namespace ronda
