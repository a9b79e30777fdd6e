#include "game/player/player_trigger.h"

#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/random_driver.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

struct TrafficAIStub : Component {
  int vehicleId = 7;
};

struct Raised {
  std::string what;
  int id;
  bool a, b;
  bool operator==(const Raised&) const = default;
  friend void PrintTo(const Raised& r, std::ostream* os) {
    *os << r.what << "(" << r.id << ", " << r.a << ", " << r.b << ")";
  }
};

struct TriggerWorld : OfficerWorld {
  GameManager* gm;
  std::vector<Raised> raised;
  GameObject *car, *bareCar, *driverRoot, *wall;
  RandomDriver* driver;

  TriggerWorld() {
    gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    PlayerTrigger::findTrafficCar = [](GameObject& go) {
      auto* ai = go.GetComponent<TrafficAIStub>();
      return PlayerTrigger::TrafficCarInfo{ai, ai ? ai->vehicleId : -1};
    };
    EventSystemManager::onPlayerTriggerTraffic.Add(this, [this](int id, bool active, bool check) {
      raised.push_back({"traffic", id, active, check});
    });
    EventSystemManager::onPlayerTriggerDriver.Add(
        this, [this](RandomDriver* d, int q, bool active) {
          raised.push_back({"driver", q, d == driver, active});
        });
    // Each target: a collider 3 units ahead, two levels below its owner.
    car = Target("TrafficCar", true);
    bareCar = Target("TrafficCar", false);
    driverRoot = Target("TrafficPeopleAsk", false);
    driver = driverRoot->transform().GetChild(0)->gameObject().AddComponent<RandomDriver>();
    driver->index = 3;
    wall = Target("Untagged", false);
    Frames(2);
    gm->gameMode = GameModes::Raid;
    gm->isMissionStarted = true;
    gm->timerMission = 1e6f;  // neither the clock nor the target may end the mission mid-test
    gm->vehicleMax = 1000;
  }
  ~TriggerWorld() {
    EventSystemManager::onPlayerTriggerTraffic.RemoveAll(this);
    EventSystemManager::onPlayerTriggerDriver.RemoveAll(this);
    PlayerTrigger::findTrafficCar = nullptr;
  }
  GameObject* Target(const char* tag, bool ai) {
    GameObject* owner = world.CreateGameObject(std::string("Owner") + tag);
    if (ai) owner->AddComponent<TrafficAIStub>();
    GameObject* mid = world.CreateGameObject("Body", &owner->transform());
    GameObject* hit = world.CreateGameObject("Hit", &mid->transform());
    hit->SetTag(tag);
    hit->transform().SetPosition({0, 1, 3});
    hit->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
    owner->SetActive(false);
    return owner;
  }
  /// Shows one target (or none), clears the record and looks for `frames`.
  std::vector<Raised> Face(GameObject* target, int frames = 1) {
    for (GameObject* g : {car, bareCar, driverRoot, wall}) g->SetActive(g == target);
    Physics::SyncTransforms();
    raised.clear();
    Frames(frames);
    return raised;
  }
};

TEST(PlayerTrigger, RaidLookRayReportsCarsAndDrivers) {
  TriggerWorld t;
  using V = std::vector<Raised>;
  // Nothing within 5 units: hidden panel, every frame.
  EXPECT_EQ(t.Face(nullptr, 3), (V{{"traffic", -1, false, true},
                                   {"traffic", -1, false, true},
                                   {"traffic", -1, false, true}}));
  // A traffic car: its id, check-vehicle form; the AI is kept.
  EXPECT_EQ(t.Face(t.car), (V{{"traffic", 7, true, true}}));
  EXPECT_EQ(t.officer->GetComponent<PlayerTrigger>()->trafficAI.get(),
            t.car->GetComponent<TrafficAIStub>());
  // A car already stopped, a tagged collider without an AI, an untagged wall: nothing.
  t.gm->isVehicleFilled = true;
  EXPECT_TRUE(t.Face(t.car).empty());
  t.gm->isVehicleFilled = false;
  EXPECT_TRUE(t.Face(t.bareCar).empty());
  EXPECT_TRUE(t.Face(t.wall).empty());
  // The stopped driver: the ask form while no question is open, then the open question.
  Settings::SetInt("qid", -1);
  EXPECT_EQ(t.Face(t.driverRoot), (V{{"traffic", 3, true, false}}));
  Settings::SetInt("qid", 2);
  EXPECT_EQ(t.Face(t.driverRoot), (V{{"driver", 2, true, true}}));
}

TEST(PlayerTrigger, SilentOutsideAStartedRaid) {
  for (auto [mode, started] :
       {std::pair{GameModes::Traffic, true}, {GameModes::Raid, false}, {GameModes::Chase, true}}) {
    TriggerWorld t;
    t.gm->gameMode = mode;
    t.gm->isMissionStarted = started;
    t.gm->timerMission = 1e6f;
    t.gm->vehicleMax = 1000;
    EXPECT_TRUE(t.Face(t.car, 2).empty()) << mode;
    EXPECT_TRUE(t.Face(nullptr, 2).empty()) << mode;
  }
}

}  // namespace
}  // namespace ronda::officer_test
