// Mission controller rules per mode, at the controller level.
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/game_types.h"
#include "game/duty/trigger_mission.h"
#include "game/ui/ad_service.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

// Drives the mission controller frame by frame and checks how it decides, pays and cleans up. A
// typical test starts a mission through the rig, overwrites the counter, clock or flags, runs a
// frame and reads whether the mission still runs and whether it succeeded. The fakes take the
// place of traffic lights, escorted cars and the traffic spawner, either recording what the
// controller tells them or answering from a field. Payment goes to the static player data, so
// tests compare the money before and after.
class FakeLight : public Component, public ITrafficLightMission {
 public:
  void StartTrafficMission(bool start) override { calls.push_back(start); }
  std::vector<bool> calls;
};

// The test flips the field, and the controller reads it through IsStuck when it counts the
// escorted cars.
class FakeEscort : public Component, public IEscortDistance {
 public:
  bool IsStuck() const override { return stuck; }
  bool stuck = false;
};

// Keeps just the latest values, so a check sees the last setting and not how often it was made.
class FakeSpawner : public Component, public ITrafficSpawner {
 public:
  void SetAmount(int a) override { amount = a; }
  void SetMaxDistance(float d) override { distance = d; }
  int amount = 0;
  float distance = 0;
};

// One step of the rig's clock. A timer set to half of it crosses zero within a single frame.
constexpr float kFrame = 1.0f / 30.0f;

TEST(GameManagerRules, CounterMayPassTheTargetByOneStepThenIsPulledBack) {
  MissionRig rig(GameModes::Chase);
  GameManager& gm = rig.gm();
  gm.vehicleMax = 2;
  gm.vehicleCount = 2;
  // With a target of 2 the counter goes 2, 3, 2: the first call may overshoot by one and the next
  // brings it back to the target.
  gm.SetVehicleCount(1);
  EXPECT_EQ(gm.vehicleCount, 3);
  gm.SetVehicleCount(1);
  EXPECT_EQ(gm.vehicleCount, 2);
  gm.vehicleLost = 1;
  gm.SetVehicleLost(1);
  gm.SetVehicleLost(1);
  EXPECT_EQ(gm.vehicleLost, 0);
}

TEST(GameManagerRules, TrafficAmountAndLicenceClassTables) {
  TestWorld tw;
  // Settings 0, 1 and 2 select 10, 25 and 50 cars. The out-of-range 7 gets the highest amount.
  for (auto [setting, cars] : {std::pair{0, 10}, {1, 25}, {2, 50}, {7, 50}}) {
    Settings::SetInt("GraphicTraffic", setting);
    EXPECT_EQ(GameManager::TrafficAmountFromSetting(), cars) << setting;
  }
  // The ids are the two ends of each range: 0 to 1, 2 to 10, 11 to 17, and 18 upwards, tried up to
  // 40.
  for (auto [id, cls] :
       {std::pair{0, 1}, {1, 1}, {2, 0}, {10, 0}, {11, 2}, {17, 2}, {18, 3}, {40, 3}})
    EXPECT_EQ(GameManager::ExpectedLicenseClass(id), cls) << id;
}

TEST(GameManagerRules, StartWithoutTriggerDoesNothing) {
  MissionRig rig(GameModes::Raid);
  rig.gm().OnClick_RaidStartMission();
  EXPECT_FALSE(rig.gm().IsMissionStarted());
}

TEST(GameManagerRules, OnlyTheChosenModesTriggersAreShown) {
  MissionRig rig(GameModes::Escort);
  for (int mode = 0; mode < GameModes::Count; ++mode)
    EXPECT_EQ(rig.gm().HUDMissions[size_t(mode)]->activeSelf(), mode == GameModes::Escort) << mode;
}

TEST(GameManagerRules, LeavingATriggerStillHandsItOver) {
  MissionRig rig(GameModes::Traffic);
  // An exit without an enter before it still gives the controller the trigger, but must not open
  // the mission panel.
  rig.trigger().HandleTriggerExit(rig.playerCar());
  EXPECT_EQ(rig.gm().triggerMission.get(), &rig.trigger());
  EXPECT_FALSE(UIManager::IsShown(rig.ui().missionEffect.get()));
}

// Modes 0, 1 and 3 share the rule: target reached with time left succeeds on that
// frame; the clock running out with the counter below the target fails.
struct ClockCase {
  int mode;
  float clock;  // before the frame
  // Judged against a vehicleMax of 5, so 4 is just short and 6 is past the target.
  int counter;
  bool ends, success;
};

TEST(GameManagerRules, CounterModesDecideOnTheFrame) {
  const ClockCase cases[] = {
      {GameModes::Traffic, 10.0f, 5, true, true},     {GameModes::Raid, 10.0f, 4, false, false},
      {GameModes::Chase, kFrame / 2, 4, true, false},  // crosses 0 below target
      {GameModes::Chase, kFrame / 2, 5, true, true},   // crosses 0 with the target reached
      {GameModes::Raid, 0.5f, 6, true, true},
  };
  for (const ClockCase& c : cases) {
    MissionRig rig(c.mode);
    rig.FixScale(c.mode == GameModes::Traffic ? 95 : 950);
    rig.StartMission();
    GameManager& gm = rig.gm();
    ASSERT_TRUE(gm.IsMissionStarted());
    // These values go in after StartMission, so they replace whatever the start put there. With
    // half a frame on the clock, the step leaves it at about -1/60 s, and a counter of 5 still
    // wins over the expired time.
    gm.vehicleMax = 5;
    gm.timerMission = c.clock;
    gm.vehicleCount = c.counter;
    rig.Frames(1);
    EXPECT_EQ(!gm.IsMissionStarted(), c.ends) << c.mode << " " << c.clock << " " << c.counter;
    if (c.ends) {
      EXPECT_EQ(gm.isMissionSuccess, c.success) << c.mode << " " << c.counter;
    }
  }
}

TEST(GameManagerRules, TimeBonusUsesWholeSecondsLeft) {
  // Each whole second left pays 25: 0.9 s counts as 0, 1.99 s as 1, and 42.7 s as 42, which makes
  // 1050.
  for (auto [clock, bonus] : {std::pair{0.9f, 0}, {1.99f, 25}, {42.7f, 1050}}) {
    MissionRig rig(GameModes::Traffic);
    rig.FixScale(90);
    rig.StartMission();
    GameManager& gm = rig.gm();
    gm.vehicleMax = 3;
    gm.vehicleCount = 3;
    // The frame takes its own length off the clock before the bonus is worked out, so that length
    // is added here.
    gm.timerMission = clock + kFrame;
    int before = DataManager::PlayerDatas.money;
    rig.Frames(1);
    EXPECT_EQ(gm.bonus, bonus) << clock;
    EXPECT_EQ(gm.money, 270);
    // Three vehicles at 90 make 270. The division drops the remainder: 2 * (270 + 1050) / 1000 is
    // 2, while the two smaller bonuses give 0 points.
    EXPECT_EQ(gm.point, 2 * (270 + bonus) / 1000);
    EXPECT_EQ(DataManager::PlayerDatas.money, before + 270 + bonus);
  }
}

TEST(GameManagerRules, FailurePaysNothingAndShowsTheFailureTitle) {
  MissionRig rig(GameModes::Chase);
  rig.StartMission();
  GameManager& gm = rig.gm();
  gm.vehicleCount = 1;
  gm.timerMission = kFrame / 2;
  int before = DataManager::PlayerDatas.money;
  rig.Frames(1);
  ASSERT_FALSE(gm.IsMissionStarted());
  EXPECT_EQ(gm.money, 0);
  EXPECT_EQ(gm.bonus, 0);
  EXPECT_EQ(gm.point, 0);
  EXPECT_EQ(DataManager::PlayerDatas.money, before);
  // Success and failure share this panel. The title and the hidden reward offer tell them apart.
  EXPECT_TRUE(UIManager::IsShown(rig.ui().winEffect.get()));
  EXPECT_FALSE(rig.ui().rewardEffect->activeSelf());
  EXPECT_EQ(MissionRig::TextOf(rig.ui().winTittleEffect.get()), "Mission Failed");
  EXPECT_FALSE(gm.RewardCountdownRunning());
  // The trigger is armed again and needs the car to enter once more.
  EXPECT_EQ(gm.triggerMission.get(), nullptr);
  EXPECT_TRUE(rig.trigger().arrowT1->activeSelf());
  EXPECT_FALSE(rig.trigger().container->activeSelf());
}

TEST(GameManagerRules, MissionStartHidesOtherTriggersAndShowsTheArea) {
  MissionRig rig(GameModes::Chase);
  auto* spawner = rig.world().CreateGameObject("Spawner")->AddComponent<FakeSpawner>();
  rig.gm().trafficSpawner = spawner;
  Settings::SetInt("GraphicTraffic", 0);
  rig.StartMission();
  TriggerMission& tm = rig.trigger();
  // While the mission runs, only its own trigger stays active. The same loop after the end expects
  // all of them back.
  for (auto& other : tm.triggerMissions)
    EXPECT_EQ(other->gameObject().activeSelf(), other.get() == &tm) << other->gameObject().name();
  EXPECT_FALSE(tm.arrowT1->activeSelf());
  EXPECT_TRUE(tm.bound->activeSelf());
  EXPECT_TRUE(tm.container->activeSelf());
  EXPECT_EQ(spawner->amount, 10);
  // The spawner's reach is 115 during the mission and returns to 180 once it ends.
  EXPECT_FLOAT_EQ(spawner->distance, 115.0f);
  rig.gm().vehicleCount = rig.gm().vehicleMax;
  rig.Frames(1);
  for (auto& other : tm.triggerMissions) EXPECT_TRUE(other->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(spawner->distance, 180.0f);
  EXPECT_FALSE(tm.bound->activeSelf());
}

TEST(GameManagerRules, TrafficMissionTakesOverItsLights) {
  MissionRig rig(GameModes::Traffic);
  auto* light = rig.world().CreateGameObject("Light")->AddComponent<FakeLight>();
  auto* spawner = rig.world().CreateGameObject("Spawner")->AddComponent<FakeSpawner>();
  rig.gm().trafficSpawner = spawner;
  // The list is indexed by missionID, so entry 1 must exist and hold the light before the mission
  // starts.
  rig.gm().trafficList.assign(2, {});
  rig.trigger().missionID = 1;
  rig.gm().trafficList[1].trafficLights.push_back(light);
  rig.StartMission();
  EXPECT_EQ(light->calls, std::vector<bool>{true});
  // A traffic mission asks for 50 cars whatever the setting. The 25 expected after the end is the
  // amount for setting 1.
  EXPECT_EQ(spawner->amount, 50);
  rig.gm().vehicleCount = rig.gm().vehicleMax;
  rig.Frames(1);
  EXPECT_EQ(light->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(spawner->amount, 25);
}

// Starts an escort mission with three fake cars. They must be in the trigger's list before
// StartMission, and the world inside the rig owns them, so the raw pointers are valid only as long
// as the rig.
class EscortRules : public ::testing::Test {
 protected:
  EscortRules() : rig(GameModes::Escort) {
    rig.trigger().carAIDistances.clear();  // only the fakes below, not the city's escorted cars
    // A reference to the pointer, so the assignment fills the member array.
    for (auto*& e : escorts) {
      e = rig.world().CreateGameObject("Escorted")->AddComponent<FakeEscort>();
      rig.trigger().carAIDistances.push_back(e);
    }
    rig.trigger().missionVehicle = 3;
    rig.FixScale(950);
    rig.StartMission();
  }
  MissionRig rig;
  FakeEscort* escorts[3];
};

TEST_F(EscortRules, CounterFollowsTheCarsStillClose) {
  escorts[0]->stuck = true;
  rig.Frames(1);
  EXPECT_TRUE(rig.gm().IsMissionStarted());
  EXPECT_EQ(rig.gm().vehicleCount, 2);
  // One of three cars is stuck, yet the value is 2: it follows the cars still close, not those
  // that fell behind.
  EXPECT_EQ(rig.gm().vehicleLost, 2);
}

TEST_F(EscortRules, LosingEveryCarBeforeTheEndFails) {
  for (auto* e : escorts) e->stuck = true;
  rig.Frames(1);
  EXPECT_FALSE(rig.gm().IsMissionStarted());
  EXPECT_FALSE(rig.gm().isMissionSuccess);
}

TEST_F(EscortRules, LosingEveryCarAfterTheEndIsNotAFailureButNoSuccessEither) {
  rig.gm().SetIsFinishEscort(true);
  for (auto* e : escorts) e->stuck = true;
  // Reaching the end lifts the instant failure, but success needs at least one car close, so only
  // the clock can finish this mission.
  rig.Frames(3);
  EXPECT_TRUE(rig.gm().IsMissionStarted());
  rig.gm().timerMission = kFrame / 2;
  rig.Frames(1);
  EXPECT_FALSE(rig.gm().IsMissionStarted());
  EXPECT_FALSE(rig.gm().isMissionSuccess);
}

TEST_F(EscortRules, ReachingTheEndWithOneCarCloseSucceeds) {
  escorts[0]->stuck = escorts[1]->stuck = true;
  // This frame brings the counter down to 1 before the end is reported, so the pay is 1 * 950.
  rig.Frames(1);
  rig.gm().SetIsFinishEscort(true);
  rig.Frames(1);
  EXPECT_FALSE(rig.gm().IsMissionStarted());
  EXPECT_TRUE(rig.gm().isMissionSuccess);
  EXPECT_EQ(rig.gm().money, 950);  // one escorted car counted
  // The flag is cleared with the mission, or the next escort would begin as already finished.
  EXPECT_FALSE(rig.gm().IsFinishEscort());
}

// Three enemies per mission. Success takes both the full count and the SetIsCriminalWin flag.
class CriminalRules : public ::testing::Test {
 protected:
  CriminalRules() : rig(GameModes::Criminal) {
    rig.trigger().missionVehicle = 3;
    rig.StartMission();
  }
  MissionRig rig;
};

TEST_F(CriminalRules, AllDownButHostageNotReachedGoesOnPastTheClock) {
  GameManager& gm = rig.gm();
  gm.vehicleCount = 3;
  EXPECT_TRUE(gm.IsEnemyDead());
  gm.timerMission = kFrame / 2;
  // Five frames take the clock to about 1/60 - 5/30 = -0.15 s. Minutes and seconds both round down
  // to -1, hence the odd time text.
  rig.Frames(5);
  EXPECT_TRUE(gm.IsMissionStarted());
  EXPECT_LT(gm.timerMission, 0.0f);
  EXPECT_NE(MissionRig::TextOf(rig.ui().statusTxtEffects[0].get()).find("Time -01:-01"),
            std::string::npos);
  gm.SetIsPlayerDead(true);
  rig.Frames(1);
  EXPECT_FALSE(gm.IsMissionStarted());
  EXPECT_FALSE(gm.isMissionSuccess);
  EXPECT_FALSE(gm.isPlayerDead);
}

TEST_F(CriminalRules, HostageReachedWithEveryEnemyDownSucceeds) {
  GameManager& gm = rig.gm();
  gm.vehicleCount = 2;
  // The flag may come before the last enemy falls. It is kept until the count reaches 3, and the
  // end of the mission clears it.
  gm.SetIsCriminalWin(true);
  rig.Frames(1);
  EXPECT_TRUE(gm.IsMissionStarted());  // one enemy still up
  gm.vehicleCount = 3;
  rig.Frames(1);
  EXPECT_FALSE(gm.IsMissionStarted());
  EXPECT_TRUE(gm.isMissionSuccess);
  EXPECT_FALSE(gm.IsCriminalWin());
  EXPECT_TRUE(gm.playerPolice->activeSelf());
}

TEST_F(CriminalRules, ClockOutWithEnemiesLeftFails) {
  rig.gm().vehicleCount = 1;
  rig.gm().timerMission = kFrame / 2;
  rig.Frames(1);
  EXPECT_FALSE(rig.gm().IsMissionStarted());
  EXPECT_FALSE(rig.gm().isMissionSuccess);
}

TEST(RewardCountdown, CancelHidesTheOfferAndTheAdNeverOpens) {
  MissionRig rig(GameModes::Chase);
  rig.StartMission();
  rig.gm().vehicleCount = rig.gm().vehicleMax;
  rig.Frames(1);
  ASSERT_TRUE(rig.gm().RewardCountdownRunning());
  int paid = DataManager::PlayerDatas.money;
  rig.tw.Run(5.5f);  // counter at 1, the last second running
  rig.gm().CancelRewardAd(true);
  EXPECT_FALSE(rig.ui().rewardEffect->activeSelf());
  EXPECT_TRUE(UIManager::IsShown(rig.ui().winEffect.get()));
  // Runs past the moment the countdown would have ended, to show that no ad opens and that the
  // cancel flag is reset for the next offer.
  rig.tw.Run(1.0f);
  EXPECT_FALSE(rig.gm().RewardCountdownRunning());
  EXPECT_EQ(rig.ads().ShownAd(), nullptr);
  EXPECT_FALSE(rig.gm().isRewardCanceled);
  EXPECT_EQ(DataManager::PlayerDatas.money, paid);
}

TEST(GameManagerRules, ANewTriggerDuringAMissionIsIgnored) {
  MissionRig rig(GameModes::Raid);
  rig.StartMission();
  TriggerMission* other = rig.world().Find("TriggerChase", true)->GetComponent<TriggerMission>();
  // Starting the raid switched the other triggers off, so this one is turned on by hand before the
  // car enters it.
  other->gameObject().SetActive(true);
  other->HandleTriggerEnter(rig.playerCar());
  EXPECT_EQ(rig.gm().triggerMission.get(), &rig.trigger());
  EXPECT_FALSE(UIManager::IsShown(rig.ui().missionEffect.get()));
}

}  // namespace
}  // namespace ronda
