// The chase: busting bars fill in range and drain out of it, bust only past
// the full bar, count once, shake up the fleeing driver while the police car
// is close; the chase content only runs in the chase mode and brings busted
// cars back for the next mission.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/duty/car_busted_bar.h"
#include "game/duty/chase_manager.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Stands in for the fleeing driver and records the calls the bar makes. The length of either list
// tells how often the style changed, and the last entry tells its current value.
class Style : public Component, public IChaseDrivingStyle {
 public:
  void SetCautiousSpeedFactor(float f) override { cautious.push_back(f); }
  void SetAccelSensitivity(float s) override { accel.push_back(s); }
  std::vector<float> cautious, accel;
};

class Chase : public ::testing::Test {
 protected:
  Chase() {
    World& w = tw.world;
    w.CreateGameObject("EventSystem")->AddComponent<EventSystemManager>();
    gm = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
    car = w.CreateGameObject("FleeingCar");
    style = car->AddComponent<Style>();
    bar = car->AddComponent<CarBustedBar>();
    bar->maxBar = 100;
    // Per second: a tick of 0.1 adds 2 in range and takes away 1 out of it.
    bar->incSpeed = 20;
    bar->decSpeed = 10;
    bar->defTimer = bar->randomTimer = 3;
    // Registered under this fixture's address, the key with which the destructor takes it off
    // again.
    EventSystemManager::onEnemyInDistance.Add(this, [this](bool active, IBustedBar* b) {
      events.push_back({active, b});
    });
    // Lets the components start before the mission fields are set by hand, so start-up cannot
    // overwrite them.
    tw.Frames(1);
    gm->gameMode = GameModes::Chase;
    gm->isMissionStarted = true;
    gm->timerMission = 100;
    // Higher than the one bust these tests make, so a single bust does not reach the target.
    gm->vehicleMax = 3;
    gm->vehicleCount = 0;
    // Drops whatever start-up recorded, so the tests count changes of their own making.
    style->cautious.clear();
  }
  // The event is static and outlives the fixture; a handler left behind would write into a
  // destroyed object.
  ~Chase() override { EventSystemManager::onEnemyInDistance.RemoveAll(this); }

  TestWorld tw;
  GameManager* gm = nullptr;
  GameObject* car = nullptr;
  Style* style = nullptr;
  CarBustedBar* bar = nullptr;
  std::vector<std::pair<bool, IBustedBar*>> events;
};

TEST_F(Chase, BustsOnTheFirstFramePastTheFullBarNotAtIt) {
  bar->updateBar = true;
  bar->barValue = 100;  // full, not past it
  // The bar is compared before it is filled. At 100 it is not past the limit, so this tick only
  // raises it to 102; the next one finds 102 above 100 and busts.
  bar->Tick(0.1f);
  EXPECT_FALSE(bar->isBusted);
  EXPECT_FLOAT_EQ(bar->barValue, 102);
  EXPECT_EQ(gm->vehicleCount, 0);
  bar->Tick(0.1f);
  EXPECT_EQ(gm->vehicleCount, 1);
  ASSERT_FALSE(events.empty());
  // The bust also reports the car as out of range, so a listener does not keep showing a bar for a
  // car that is gone.
  EXPECT_EQ(events.back(), std::make_pair(false, static_cast<IBustedBar*>(bar)));
  EXPECT_FALSE(car->activeSelf());
  // Gone from the scene: it counts once.
  tw.Frames(10);
  EXPECT_EQ(gm->vehicleCount, 1);
}

TEST_F(Chase, FillsInRangeDrainsOutOfItAndGoesOnFromWhatIsLeft) {
  struct Step {
    bool inRange;
    float seconds, expected;
  };
  // Worked through: 2 s at 20 gives 40, 1.5 s at 10 takes away 15 and leaves 25, 1 s more gives
  // 45, and 10 s would take away 100 but stops at 0.
  const Step steps[] = {{true, 2.0f, 40}, {false, 1.5f, 25}, {true, 1.0f, 45}, {false, 10.0f, 0}};
  for (const Step& s : steps) {
    bar->updateBar = s.inRange;
    // Adding a half rounds to the nearest tick count, so a product that falls just under a whole
    // number does not lose a tick.
    for (int i = 0; i < int(s.seconds * 10 + 0.5f); ++i) bar->Tick(0.1f);
    EXPECT_NEAR(bar->barValue, s.expected, 1e-3f) << (s.inRange ? "in range" : "out of range");
  }
  EXPECT_FLOAT_EQ(bar->SliderValue(), 0);
}

TEST_F(Chase, TheBarStandsStillOutsideARunningChase) {
  struct Case {
    const char* what;
    int mode;
    bool started;
  };
  const Case cases[] = {{"traffic mode", GameModes::Traffic, true},
                        {"raid mode", GameModes::Raid, true},
                        {"chase before its start", GameModes::Chase, false}};
  for (const Case& c : cases) {
    gm->gameMode = c.mode;
    gm->isMissionStarted = c.started;
    // Already past the full bar, so a bar that wrongly ran would bust on the very next tick.
    bar->barValue = 150;
    events.clear();
    // Calls the range step directly; it raises the event even though the bar itself stays frozen.
    bar->InRange(0.02f);  // the police car is in range
    bar->Tick(0.1f);
    EXPECT_FLOAT_EQ(bar->barValue, 150) << c.what;
    EXPECT_FALSE(bar->isBusted) << c.what;
    // The HUD still hears of the range.
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_TRUE(events[0].first) << c.what;
  }
  EXPECT_EQ(gm->vehicleCount, 0);
}

TEST_F(Chase, TheDriverChangesStyleEveryPeriodWhileThePoliceCarIsClose) {
  for (int i = 0; i < 140; ++i) bar->InRange(0.02f);  // 2.8 s
  EXPECT_TRUE(style->cautious.empty());
  // Crosses the 3 s period with 0.2 s to spare on either side, so rounding in the summed 0.02
  // steps cannot move the change into the wrong loop.
  for (int i = 0; i < 20; ++i) bar->InRange(0.02f);  // 3.2 s
  ASSERT_EQ(style->cautious.size(), 1u);
  ASSERT_EQ(style->accel.size(), 1u);
  // The values are random, so just their bounds can be checked.
  EXPECT_GE(style->cautious[0], 0.1f);
  EXPECT_LE(style->cautious[0], 0.5f);
  EXPECT_GE(style->accel[0], 0.01f);
  EXPECT_LE(style->accel[0], 0.1f);
  // The timer has started again from 3 and lost at most about 0.2 since, so it stands near 2.8.
  EXPECT_GT(bar->randomTimer, 2.5f);
  // Another 3 s makes 6.2 in total, past the second change at about 6 and well before a third.
  for (int i = 0; i < 150; ++i) bar->InRange(0.02f);
  EXPECT_EQ(style->cautious.size(), 2u);
}

TEST_F(Chase, SwitchingTheCarOffStartsItFresh) {
  bar->updateBar = true;
  bar->barValue = 60;
  bar->randomTimer = 0.5f;
  // Switching off does the reset at once, with no frame in between, so a car brought back later
  // starts with an empty bar and a full timer.
  car->SetActive(false);
  EXPECT_FALSE(bar->updateBar);
  EXPECT_FALSE(bar->isBusted);
  EXPECT_FLOAT_EQ(bar->barValue, 0);
  EXPECT_FLOAT_EQ(bar->randomTimer, 3);
  ASSERT_FALSE(style->cautious.empty());
  // The driver ends on 0.1, the lowest value of the random range, and not on the last random one.
  EXPECT_FLOAT_EQ(style->cautious.back(), 0.1f);
}

TEST(ChaseManager, RunsOnlyInTheOfflineChaseMode) {
  for (int mode = 0; mode < GameModes::Count; ++mode) {
    TestWorld tw;
    // Stored before the GameManager is created, because that is where it gets its mode from.
    Settings::SetInt(SettingKeys::GameMode, mode);
    auto* gm = tw.world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    auto* cm = tw.world.CreateGameObject("ChaseManager")->AddComponent<ChaseManager>();
    tw.Frames(2);
    // Confirms that the stored mode arrived; otherwise the next check would be judging the wrong
    // mode.
    EXPECT_EQ(gm->gameMode, mode);
    EXPECT_EQ(cm->gameObject().activeSelf(), mode == GameModes::Chase) << "mode " << mode;
  }
}

TEST(ChaseManager, BringsBustedCarsBackWhenTheNextChaseStarts) {
  TestWorld tw;
  Settings::SetInt(SettingKeys::GameMode, GameModes::Chase);
  auto* gm = tw.world.CreateGameObject("GameManager")->AddComponent<GameManager>();
  auto* cm = tw.world.CreateGameObject("ChaseManager")->AddComponent<ChaseManager>();
  cm->waypointCircuits.push_back({});
  GameObject* a = tw.world.CreateGameObject("A", &cm->transform());
  GameObject* b = tw.world.CreateGameObject("B", &cm->transform());
  a->AddComponent<CarBustedBar>();
  b->AddComponent<CarBustedBar>();
  cm->fleeingCars = {{a, 0, -1}, {b, 0, -1}};
  tw.Frames(2);
  gm->timerMission = 100;
  gm->vehicleMax = 3;
  gm->isMissionStarted = true;
  tw.Frames(1);
  a->SetActive(false);  // busted in the first chase
  tw.Frames(1);
  // Bars holds the active cars, so switching one off shortens the list after a frame.
  EXPECT_EQ(cm->Bars().size(), 1u);
  gm->isMissionStarted = false;  // that chase ended
  // This frame lets the manager see the flag as false. Without it, the end and the new start would
  // look like one continuous chase.
  tw.Frames(1);
  // The end of a chase does not bring the car back; that waits for the next start.
  EXPECT_FALSE(a->activeSelf());
  gm->isMissionStarted = true;  // the next one starts
  tw.Frames(1);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(cm->Bars().size(), 2u);
}

}  // namespace
}  // namespace ronda
