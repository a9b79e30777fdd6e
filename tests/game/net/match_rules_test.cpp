// The online match's rules apart from the network: rewards, the bust bar, race
// counting and ordering, team positions, and remote smoothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "game/duty/checkpoint.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/photon_player.h"
#include "game/net/vehicle_network_controller.h"
#include "game/net/vehicle_network_status.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(MatchRewardTest, ChaseAndRacePay) {
  struct Case {
    const char* what;
    MatchReward got;
    int money, bonus, point;
    bool won;
  };
  const Case cases[] = {
      {"police win, 2 police, 100 s left, scale 1000",
       MultiplayerGameManager::ChaseReward(Teams::POLICE, true, 2, 1, 100.7, 1000, 0), 2000, 2000,
       8, true},
      {"bad-guy win, 1 bad guy, scale 900, draw 120",
       MultiplayerGameManager::ChaseReward(Teams::BAD_GUY, false, 2, 1, 0, 900, 120), 900, 2400, 6,
       true},
      {"losing police",
       MultiplayerGameManager::ChaseReward(Teams::POLICE, false, 2, 1, 50, 1000, 0), 0, 0, 0,
       false},
      {"losing bad guy",
       MultiplayerGameManager::ChaseReward(Teams::BAD_GUY, true, 2, 1, 50, 1000, 150), 0, 0, 0,
       false},
      {"no team", MultiplayerGameManager::ChaseReward(5, true, 2, 1, 50, 1000, 150), 0, 0, 0,
       false},
      {"negative time left pays no bonus",
       MultiplayerGameManager::ChaseReward(Teams::POLICE, true, 1, 1, -3, 1000, 0), 1000, 0, 2,
       true},
      {"race winner, scale 1000", MultiplayerGameManager::RaceReward(true, 1000, 0), 4000, 0, 8,
       true},
      {"race loser", MultiplayerGameManager::RaceReward(false, 1000, 0), 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.money, c.money) << c.what;
    EXPECT_EQ(c.got.bonus, c.bonus) << c.what;
    EXPECT_EQ(c.got.point, c.point) << c.what;
    EXPECT_EQ(c.got.won, c.won) << c.what;
  }
}

struct Car {
  GameObject* go;
  VehicleNetworkStatus* status;
};

Car MakeCar(World& w, int team, Vector3 pos) {
  GameObject* go = w.CreateGameObject("car");
  go->transform().SetPosition(pos);
  go->SetTag("PlayerCar");
  auto* s = go->AddComponent<VehicleNetworkStatus>();
  s->Team = team;
  return {go, s};
}

TEST(BustBarTest, RisesOnlyOnceCloseAndUntilEveryPoliceCarLeft) {
  TestWorld tw;
  Car bad = MakeCar(tw.world, Teams::BAD_GUY, {0, 0, 0});
  Car p1 = MakeCar(tw.world, Teams::POLICE, {12, 0, 0});
  Car p2 = MakeCar(tw.world, Teams::POLICE, {5, 0, 0});
  VehicleNetworkStatus& s = *bad.status;
  s.maxBar = 100;
  s.minBar = 0;
  s.incSpeed = 50;
  s.decSpeed = 20;
  // inside the volume but 10 units or farther: no rise
  s.ZoneStay(p1.status);
  EXPECT_FALSE(s.updateBar);
  s.StepBar(1);
  EXPECT_EQ(s.barValue, 0);
  // a team mate is ignored
  Car mate = MakeCar(tw.world, Teams::BAD_GUY, {1, 0, 0});
  s.ZoneStay(mate.status);
  EXPECT_EQ(s.statusList.size(), 1u);
  // closer than 10: rises, and keeps rising while any police car stays inside
  s.ZoneStay(p2.status);
  EXPECT_TRUE(s.updateBar);
  s.StepBar(1);
  EXPECT_FLOAT_EQ(s.barValue, 50);
  s.ZoneExit(p2.status);
  EXPECT_TRUE(s.updateBar);
  s.ZoneExit(p1.status);
  EXPECT_FALSE(s.updateBar);
  // falls back, never below minBar
  s.StepBar(10);
  EXPECT_FLOAT_EQ(s.barValue, 0);
  // exactly at the top it rises once more before counting as busted
  s.updateBar = true;
  s.barValue = 100;
  s.StepBar(0.1f);
  EXPECT_FALSE(s.isBusted);
  EXPECT_GT(s.barValue, 100);
  s.StepBar(0.1f);
  EXPECT_TRUE(s.isBusted);
  EXPECT_FLOAT_EQ(s.barValue, 100);
  EXPECT_FLOAT_EQ(s.SliderValue(), 1);
  // busted is final
  s.updateBar = false;
  s.StepBar(5);
  EXPECT_TRUE(s.isBusted);
}

TEST(RaceTest, CheckpointsCountInOrderAndTheLastCrossingFinishes) {
  TestWorld tw;
  auto cp = [&](bool start) {
    auto* c = tw.world.CreateGameObject("cp")->AddComponent<Checkpoint>();
    c->isStartFinish = start;
    return c;
  };
  Checkpoint* a = cp(true);
  Checkpoint* b = cp(false);
  a->next = b;
  b->next = a;
  Car car = MakeCar(tw.world, Teams::POLICE, {0, 0, 0});
  VehicleNetworkStatus& s = *car.status;
  s.lapTotal = 3;
  s.currentWaypoint = a;
  s.PassCheckpoint(b, false);  // out of order: nothing
  EXPECT_EQ(s.waypointsPassed, 0);
  for (int lap = 1; lap <= 3; ++lap) {
    s.PassCheckpoint(a, false);
    EXPECT_EQ(s.lapCount, lap);
    EXPECT_EQ(s.state, VehicleNetworkStatus::kRacing);
    s.PassCheckpoint(b, false);
  }
  s.PassCheckpoint(a, false);  // the fourth crossing finishes
  EXPECT_EQ(s.state, VehicleNetworkStatus::kFinished);
  EXPECT_EQ(s.lapCount, 3);
  EXPECT_EQ(s.waypointsPassed, 7);
}

TEST(RaceTest, OrderFinishedByPositionThenRacingByDistance) {
  TestWorld tw;
  Car c1 = MakeCar(tw.world, 1, {}), c2 = MakeCar(tw.world, 1, {}), c3 = MakeCar(tw.world, 1, {}),
      c4 = MakeCar(tw.world, 1, {});
  c1.status->distanceTraveled = 5200;  // 5 passed, near the next
  c2.status->distanceTraveled = 6100;  // 6 passed, far from the next
  c3.status->CorrectedTimeAndPosition(2);
  c4.status->CorrectedTimeAndPosition(1);
  std::vector<VehicleNetworkStatus*> list = {c1.status, c2.status, c3.status, c4.status};
  MultiplayerGameManager::SortRace(list);
  EXPECT_EQ(list[0], c4.status);
  EXPECT_EQ(list[1], c3.status);
  EXPECT_EQ(list[2], c2.status);
  EXPECT_EQ(list[3], c1.status);
  EXPECT_EQ(c1.status->position, 4);
  EXPECT_EQ(c2.status->position, 3);
}

TEST(TeamPositionTest, ByAscendingNumberWithinTheTeam) {
  std::vector<std::pair<int, int>> room = {{5, 1}, {0, 1}, {3, 0}, {2, 1}, {1, 0}};
  EXPECT_EQ(TeamPosition(room, 0, Teams::POLICE), 0);
  EXPECT_EQ(TeamPosition(room, 2, Teams::POLICE), 1);
  EXPECT_EQ(TeamPosition(room, 5, Teams::POLICE), 2);
  EXPECT_EQ(TeamPosition(room, 1, Teams::BAD_GUY), 0);
  EXPECT_EQ(TeamPosition(room, 3, Teams::BAD_GUY), 1);
  EXPECT_EQ(TeamPosition(room, 3, 7), 0);
}

TEST(RemoteVehicleTest, CopyGlidesTowardsThePredictedPoseAndKeepsGoingWhenTheStreamPauses) {
  RemoteVehicleState s;
  EXPECT_FALSE(s.HasData());
  s.latestPos = {10, 0, 0};
  s.latestVelocity = {0, 0, 20};
  s.updateTime = 1.0;
  EXPECT_EQ(s.Predicted(1.5), Vector3(10, 0, 10));
  Vector3 pos{0, 0, 0}, vel{0, 0, 0}, ang{0, 0, 0};
  Quaternion rot = Quat::identity;
  // at 60 fps the copy covers dt*4 of the way each frame, towards a point that moves on
  double t = 1.0;
  float prevZ = 0;
  for (int i = 0; i < 120; ++i) {
    t += 1.0 / 60;
    SmoothTowards(s, t, 1.0f / 60, pos, rot, vel, ang);
    EXPECT_GE(pos.z, prevZ);  // no snapping back while the stream is silent
    prevZ = pos.z;
  }
  EXPECT_NEAR(pos.x, 10, 0.1);
  EXPECT_NEAR(vel.z, 20, 0.1);
  // a long frame never overshoots the prediction
  Vector3 p2{0, 0, 0};
  SmoothTowards(s, 1.0, 1.0f, p2, rot, vel, ang);
  EXPECT_EQ(p2, Vector3(10, 0, 0));
}

}  // namespace
}  // namespace ronda

namespace ronda {
namespace {

// A car driving a 40 m circle at 15 m/s, streamed at 20 Hz with 100 ms of delay
// and every twentieth state lost: the copy stays near the car and never jumps.
TEST(RemoteVehicleTest, SmoothAtHundredMillisecondsAndFivePercentLoss) {
  auto truth = [](double t) {
    double a = t * 15.0 / 40.0;
    return Vector3(float(40 * std::sin(a)), 0, float(40 * std::cos(a)));
  };
  auto velocity = [](double t) {
    double a = t * 15.0 / 40.0;
    return Vector3(float(15 * std::cos(a)), 0, float(-15 * std::sin(a)));
  };
  RemoteVehicleState s;
  Vector3 pos = truth(0), vel{0, 0, 0}, ang{0, 0, 0};
  Quaternion rot = Quat::identity;
  const double dt = 1.0 / 60, latency = 0.1;
  int sent = 0;
  double nextSend = 0;
  std::vector<std::pair<double, double>> inFlight;  // arrival time, send time
  float worst = 0, biggestStep = 0;
  for (double t = 0; t < 20; t += dt) {
    while (t >= nextSend) {
      if (++sent % 20 != 0) inFlight.push_back({nextSend + latency, nextSend});
      nextSend += 0.05;
    }
    for (auto it = inFlight.begin(); it != inFlight.end();) {
      if (it->first <= t) {
        s.latestPos = truth(it->second);
        s.latestVelocity = velocity(it->second);
        s.updateTime = t;
        it = inFlight.erase(it);
      } else {
        ++it;
      }
    }
    Vector3 before = pos;
    if (s.HasData()) SmoothTowards(s, t, float(dt), pos, rot, vel, ang);
    if (t > 2) {
      worst = std::max(worst, glm::distance(pos, truth(t)));
      biggestStep = std::max(biggestStep, glm::distance(pos, before));
    }
  }
  // behind by about latency plus the smoothing lag at 15 m/s; never teleporting
  EXPECT_LT(worst, 6.0f);
  EXPECT_LT(biggestStep, 15.0f * float(dt) * 2.0f);
}

}  // namespace
}  // namespace ronda
