/*
 * Checks how an officer gets in and out of a vehicle, how hub events reach vehicles, and how
 * hitting a pedestrian is reported. EventsRig builds small motorbikes and an officer, and records
 * what the vehicles announce through the static EventSystemManager. A test moves the officer,
 * presses a key or drops a pedestrian, lets some frames pass and then compares the recorded events
 * with the vehicle's own state. Hub, player data and pedestrian hook are shared by the whole
 * process, so the rig puts them back when it ends.
 */
#include "game/vehicles/vehicle_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "game/core/data_manager.h"
#include "game/core/event_system_manager.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Motorbikes reduced to what getting in and out needs: a solid body, a door
// area on its right and a speed that is a plain field (no rigid body, so the
// bike's physics step leaves it alone). The pedestrian controller does not
// exist here: the hook hands out the pedestrian's root object as its token.
struct EventsRig {
  // Shortcuts to one bike's parts. They point into the rig's world and are not freed here.
  struct Vehicle {
    GameObject* go = nullptr;
    VehicleVisualEffects* vfx = nullptr;
    BikeControl* bike = nullptr;
    VehicleStandardInput* input = nullptr;
    VehicleEvents* events = nullptr;
    GameObject* rain = nullptr;
  };

  // Declared before the input reference, whose initialiser already needs the world.
  TestWorld tw;
  ScriptedInput& in = tw.world.Get<ScriptedInput>();
  // Copied before the constructor body changes the unlocks, so the destructor can restore the
  // original data.
  PlayerData saved = DataManager::PlayerDatas;
  std::vector<Vehicle> vehicles;
  GameObject* officer = nullptr;
  std::vector<std::pair<VehicleEvents*, bool>> enterExit;
  std::vector<bool> canEnter, canExit;
  std::vector<std::tuple<PedestrianController*, Vector3, float>> killed;
  std::map<GameObject*, PedestrianController*> pedestrians;

  explicit EventsRig(int count = 1) {
    // Unlocks everything by default; a bike's vehicleIndex is its place in this list, so more than
    // 8 bikes would run past its end.
    DataManager::PlayerDatas.carUnlocks.assign(8, 1);
    World::BuildScope scope(tw.world);
    for (int i = 0; i < count; ++i) {
      Vehicle v;
      v.go = tw.world.CreateGameObject("Bike" + std::to_string(i));
      // Bikes stand 10 apart, so one door area cannot reach into the next.
      v.go->transform().SetPosition({float(i) * 10, 0.5f, 0});
      v.go->AddComponent<BoxCollider>()->SetSize({0.6f, 1.0f, 2.0f});
      auto* door = v.go->AddComponent<BoxCollider>();
      door->SetIsTrigger(true);
      // The area spans x from 0.5 to 2.1, beginning inside the edge of the solid body, which ends
      // at 0.3 on that side, only after a gap of 0.2.
      door->SetCenter({1.3f, 0, 0});
      door->SetSize({1.6f, 2.0f, 2.0f});
      v.vfx = v.go->AddComponent<VehicleVisualEffects>();
      v.vfx->isMotorbike = true;
      v.vfx->vehicleIndex = i;
      v.rain = tw.world.CreateGameObject("Rain", &v.go->transform());
      v.vfx->wiperGlass = v.rain;
      v.bike = v.go->AddComponent<BikeControl>();
      v.input = v.go->AddComponent<VehicleStandardInput>();
      v.events = v.go->AddComponent<VehicleEvents>();
      vehicles.push_back(v);
    }
    officer = tw.world.CreateGameObject("Officer");
    officer->SetTag("Player");
    officer->transform().SetPosition({0, 1, -20});
    officer->AddComponent<CapsuleCollider>();
    // The bikes have no rigid body, so the officer brings the one needed for trigger contacts.
    // Being kinematic, he stays where a test puts him.
    officer->AddComponent<Rigidbody>()->SetIsKinematic(true);

    EventSystemManager::onAnyPlayerEnterExitCar.Add(this, [this](VehicleEvents* v, bool e) {
      enterExit.push_back({v, e});
    });
    EventSystemManager::onAnyPlayerCanEnterCar.Add(this, [this](bool c) { canEnter.push_back(c); });
    EventSystemManager::onAnyPlayerCanExitCar.Add(this, [this](bool c) { canExit.push_back(c); });
    EventSystemManager::onPedestrianKilled.Add(
        this, [this](PedestrianController* p, Vector3 at, float f) {
          killed.push_back({p, at, f});
        });
    // Only roots listed in pedestrians count as people; null for anything else is how a car's
    // collider is told apart.
    VehicleEvents::findPedestrian = [this](GameObject& g) -> PedestrianController* {
      auto it = pedestrians.find(&g);
      return it == pedestrians.end() ? nullptr : it->second;
    };
  }
  // The listeners and the hook capture this rig, while the hub outlives it. Left in place, they
  // would be called on a destroyed object in the next test.
  ~EventsRig() {
    EventSystemManager::onAnyPlayerEnterExitCar.RemoveAll(this);
    EventSystemManager::onAnyPlayerCanEnterCar.RemoveAll(this);
    EventSystemManager::onAnyPlayerCanExitCar.RemoveAll(this);
    EventSystemManager::onPedestrianKilled.RemoveAll(this);
    VehicleEvents::findPedestrian = nullptr;
    DataManager::PlayerDatas = saved;
  }

  Vehicle& v() { return vehicles[0]; }
  void Frames(int n) { tw.Frames(n); }
  void Press(const char* key) {
    in.Press(key);
    Frames(2);
  }
  void OfficerAtTheDoor(bool there) {
    Vector3 at = v().go->transform().position();
    officer->transform().SetPosition(there ? at + Vector3(1.3f, 0.5f, 0)
                                           : at + Vector3(0, 0.5f, -20));
    Frames(2);
  }
  /// A pedestrian whose hit collider (tagged "TrafficCar", two levels below
  /// the root) drops onto the bike; without `real` no controller sits above it.
  GameObject* DropPedestrian(float z, bool real = true) {
    GameObject* root = tw.world.CreateGameObject("Pedestrian");
    // The hit box starts at y 1.5 with its underside at 1.3, so it falls 0.3 onto the bike's body,
    // whose top is at 1.0.
    root->transform().SetPosition(v().go->transform().position() + Vector3(0, 1.0f, z));
    GameObject* hips = tw.world.CreateGameObject("Hips", &root->transform());
    GameObject* hit = tw.world.CreateGameObject("Hit", &hips->transform());
    hit->SetTag("TrafficCar");
    hit->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    hit->AddComponent<Rigidbody>()->SetMass(60);
    // The root's address serves as a token to compare and must never be used as a controller. It
    // is entered before the fall, so the lookup on landing finds it.
    if (real) pedestrians[root] = reinterpret_cast<PedestrianController*>(root);
    Frames(15);  // falls and lands
    return root;
  }
};

TEST(VehicleEvents, TheOfficerAtTheDoorGetsInWithIAndOutWithOOnlyOnTheHandbrakeBelow5) {
  EventsRig r;
  r.Frames(2);
  r.Press("I");  // not at the door yet
  EXPECT_TRUE(r.enterExit.empty());
  EXPECT_TRUE(r.canEnter.empty());

  r.OfficerAtTheDoor(true);
  EXPECT_TRUE(r.v().events->playerInTriggerArea);
  ASSERT_FALSE(r.canEnter.empty());
  EXPECT_TRUE(r.canEnter.back());
  EXPECT_FALSE(r.canExit.back());

  r.Press("I");
  ASSERT_EQ(r.enterExit.size(), 1u);
  EXPECT_EQ(r.enterExit[0], std::make_pair(r.v().events, true));
  EXPECT_TRUE(r.v().vfx->vehicleOccupied);
  EXPECT_FALSE(r.canEnter.back());

  struct Case {
    bool handbrake;
    float speed;  // km/h
    bool leaves;
  };
  // The one case that lets the officer out comes last, because the others need him still inside.
  // Exactly 5 is too fast, and -6 shows that reversing counts by its size, not its sign.
  const Case cases[] = {
      {false, 0, false}, {true, 5.0f, false}, {true, -6.0f, false}, {true, 4.9f, true}};
  for (const Case& c : cases) {
    r.v().input->handbrake = c.handbrake;
    r.v().bike->speed = c.speed;
    r.Frames(1);
    EXPECT_EQ(r.canExit.back(), c.leaves) << c.handbrake << " " << c.speed;
    r.Press("O");
    EXPECT_EQ(r.enterExit.size(), c.leaves ? 2u : 1u) << c.handbrake << " " << c.speed;
    EXPECT_EQ(r.v().vfx->vehicleOccupied, !c.leaves);
  }
  EXPECT_EQ(r.enterExit.back(), std::make_pair(r.v().events, false));
  EXPECT_TRUE(r.canEnter.back());  // parked again, it is offered again

  // Walking away withdraws both offers, so the key press below adds no third event.
  r.OfficerAtTheDoor(false);
  EXPECT_FALSE(r.v().events->playerInTriggerArea);
  EXPECT_FALSE(r.canEnter.back());
  EXPECT_FALSE(r.canExit.back());
  r.Press("I");
  EXPECT_EQ(r.enterExit.size(), 2u);
}

TEST(VehicleEvents, OnlyAnUnlockedEmptyVehicleIsOffered) {
  struct Case {
    int unlock;
    // Only an unlock value of exactly 1 opens a vehicle: 2 is turned down just like 0. The last
    // case is unlocked but already occupied.
    bool occupied, offered;
  } cases[] = {{1, false, true}, {0, false, false}, {2, false, false}, {1, true, false}};
  for (const Case& c : cases) {
    EventsRig r;
    // Changed after the rig is built, since its constructor sets all unlocks to 1.
    DataManager::PlayerDatas.carUnlocks[0] = c.unlock;
    r.v().vfx->vehicleOccupied = c.occupied;
    r.OfficerAtTheDoor(true);
    ASSERT_FALSE(r.canEnter.empty());
    EXPECT_EQ(r.canEnter.back(), c.offered) << c.unlock << " " << c.occupied;
    r.Press("I");
    EXPECT_EQ(r.enterExit.size(), c.offered ? 1u : 0u) << c.unlock << " " << c.occupied;
  }
}

TEST(VehicleEvents, HubEventsReachOnlyTheNamedVehicleAndOnlyWhileEnabled) {
  EventsRig r(2);
  VehicleEvents* first = r.vehicles[0].events;
  VehicleEvents* second = r.vehicles[1].events;
  // Both bikes hear this event, but only the one it names may become occupied. Rain, further down,
  // names none and reaches both.
  EventSystemManager::onAnyPlayerEnterExitCar.Invoke(second, true);
  EXPECT_FALSE(r.vehicles[0].vfx->vehicleOccupied);
  EXPECT_TRUE(r.vehicles[1].vfx->vehicleOccupied);

  EventSystemManager::onWeatherRain.Invoke(true);
  EXPECT_TRUE(r.vehicles[0].rain->activeSelf());
  EXPECT_TRUE(r.vehicles[1].rain->activeSelf());

  // While disabled, the first bike misses both events: it stays empty, and its rain stays on from
  // before.
  first->SetEnabled(false);
  EventSystemManager::onAnyPlayerEnterExitCar.Invoke(first, true);
  EventSystemManager::onWeatherRain.Invoke(false);
  EXPECT_FALSE(r.vehicles[0].vfx->vehicleOccupied);
  EXPECT_TRUE(r.vehicles[0].rain->activeSelf());
  EXPECT_FALSE(r.vehicles[1].rain->activeSelf());
  // Enabling it has to bring its subscriptions back, or the next event would pass it by.
  first->SetEnabled(true);
  EventSystemManager::onAnyPlayerEnterExitCar.Invoke(first, true);
  EXPECT_TRUE(r.vehicles[0].vfx->vehicleOccupied);
}

TEST(VehicleEvents, APedestrianHitReportsTheSpeedAbove40KmhElse5) {
  struct Case {
    // The limit is exclusive: 40 still gives 5, while 41 is passed on as 41. The sign counts here,
    // so reversing at 60 gives 5 as well.
    float kmh, force;
  } cases[] = {{40, 5}, {41, 41}, {0, 5}, {-60, 5}};
  for (const Case& c : cases) {
    EventsRig r;
    r.Frames(1);
    r.v().bike->speed = c.kmh;
    GameObject* p = r.DropPedestrian(0);
    ASSERT_EQ(r.killed.size(), 1u) << c.kmh;
    EXPECT_EQ(std::get<0>(r.killed[0]), r.pedestrians[p]);
    // The body's centre is at 0.5 and it is 1 high, so its top, where the contact lies, is at 1.0.
    EXPECT_NEAR(std::get<1>(r.killed[0]).y, 1.0f, 0.1f);  // on top of the bike
    EXPECT_FLOAT_EQ(std::get<2>(r.killed[0]), c.force) << c.kmh;
    EXPECT_TRUE(r.v().events->isColliding);
    EXPECT_EQ(r.v().events->pc, r.pedestrians[p]);
  }
}

TEST(VehicleEvents, OneHitAtATimeAndOnlyPedestriansCount) {
  EventsRig r;
  r.Frames(1);
  r.v().bike->speed = 50;
  // A "TrafficCar" collider without a pedestrian above it (a car's) is ignored.
  GameObject* car = r.DropPedestrian(-0.7f, false);
  EXPECT_TRUE(r.killed.empty());
  EXPECT_FALSE(r.v().events->isColliding);

  // The drops at -0.7, 0 and 0.7 use boxes 0.4 wide, so they land side by side on the 2-long body
  // without touching each other.
  GameObject* first = r.DropPedestrian(0);
  ASSERT_EQ(r.killed.size(), 1u);
  // A second one while the first is still touching is not reported.
  r.DropPedestrian(0.7f);
  EXPECT_EQ(r.killed.size(), 1u);

  // The contact ends: the hit is over.
  first->transform().SetPosition({0, 50, 50});
  r.Frames(3);
  EXPECT_FALSE(r.v().events->isColliding);
  EXPECT_EQ(r.v().events->pc, nullptr);
  // The pedestrian dropped at 0.7 was never removed, yet once the first contact has ended a new
  // hit is reported again.
  GameObject* next = r.DropPedestrian(0);
  ASSERT_EQ(r.killed.size(), 2u);
  EXPECT_EQ(std::get<0>(r.killed[1]), r.pedestrians[next]);
  EXPECT_FLOAT_EQ(std::get<2>(r.killed[1]), 50.0f);
  (void)car;
}

}  // namespace
}  // namespace ronda
