// A question over a running mission holds offline play still and lets it go
// on where it was; online nothing stops.
#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/core/game_pause.h"
#include "game/core/game_types.h"
#include "game/ui/confirm_dialog.h"
#include "game/world/day_night_manager.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

// Starts a traffic mission, opens the leave question over it and compares snapshots taken some
// frames apart. Offline, GamePause and the world sounds must be held while the question is open,
// and play must resume after either answer; online, the same question must hold nothing. Being
// online takes both a stored setting and a static hook, and the destructor clears the hook so that
// it cannot reach later tests.
class QuestionPause : public ::testing::Test {
 protected:
  QuestionPause() : rig(GameModes::Traffic) {
    rig.StartMission();
    rig.Frames(3);
    car = rig.playerCar().GetComponent<Rigidbody>();
  }
  ~QuestionPause() override { OnlineState::connectedAndReady = nullptr; }

  // A control that cannot be found gives false just like a tap that is not taken, so callers
  // assert on the result.
  bool Tap(const std::string& name) {
    GameObject* go = rig.world().Find(name);
    return go && rig.world().Get<EventSystem>().Tap(*go);
  }
  // Press and release each get a frame, so a following Escape counts as a new press.
  void Escape() {
    Input::Get().SetKey(KeyCode::Escape, true);
    rig.Frames(1);
    Input::Get().SetKey(KeyCode::Escape, false);
    rig.Frames(1);
  }
  // What a paused game must keep: the mission clock, the car's place and
  // speed, and the city's clock.
  struct Snapshot {
    float clock;
    Vector3 position, velocity;
    float timeOfDay;
  };
  Snapshot Take() {
    return {rig.gm().timerMission, car->position(), car->velocity(),
            DayNightManager::Instance ? DayNightManager::Instance->timeOfDay : 0.0f};
  }

  MissionRig rig;
  Rigidbody* car = nullptr;
};

TEST_F(QuestionPause, OfflineTheMissionAndTheCarStandUntilTheAnswerIsNo) {
  ASSERT_NE(car, nullptr);
  ASSERT_NE(DayNightManager::Instance, nullptr);
  // The car must already be moving, or standing still under the question would prove nothing.
  car->SetVelocity(car->transform().forward() * 8.0f);
  rig.Frames(2);
  const Snapshot before = Take();

  // The second way of asking runs in the same mission, so it also shows that the first pause was
  // fully released.
  for (const char* how : {"menu", "escape"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "menu")
      ASSERT_TRUE(Tap("MainMenu"));
    else
      Escape();
    ASSERT_TRUE(ConfirmDialog::Instance->IsOpen());
    rig.Frames(1);  // the frame the question opened in still ran
    const Snapshot asked = Take();
    // Fifteen frames are half a second here, so 45 would take 1.5 seconds off a running clock. The
    // checks below therefore compare exactly, with no tolerance.
    rig.Frames(45);
    const Snapshot held = Take();
    EXPECT_EQ(held.clock, asked.clock);
    EXPECT_EQ(held.position, asked.position);
    EXPECT_EQ(held.velocity, asked.velocity);
    EXPECT_EQ(held.timeOfDay, asked.timeOfDay);
    EXPECT_TRUE(rig.world().Get<AudioEngine>().worldSoundsHeld());
    EXPECT_TRUE(rig.world().Get<GamePause>().held());

    ASSERT_TRUE(Tap("ConfirmNo"));
    EXPECT_FALSE(rig.world().Get<GamePause>().held());
    EXPECT_FALSE(rig.world().Get<AudioEngine>().worldSoundsHeld());
    rig.Frames(15);
    const Snapshot after = Take();
    EXPECT_NEAR(asked.clock - after.clock, 0.5f, 0.05f) << "the clock goes on from where it was";
    EXPECT_GT(Vec3::Distance(after.position, asked.position), 1.0f) << "the car rolls on";
    EXPECT_GT(after.timeOfDay, asked.timeOfDay);
  }
  EXPECT_TRUE(rig.gm().IsMissionStarted());
  EXPECT_LT(rig.gm().timerMission, before.clock);
}

TEST_F(QuestionPause, YesStillLeavesTheMissionAndTheGameRunsAgain) {
  ASSERT_TRUE(Tap("MainMenu"));
  EXPECT_TRUE(rig.world().Get<GamePause>().held());
  ASSERT_TRUE(Tap("ConfirmYes"));
  EXPECT_FALSE(rig.world().Get<GamePause>().held());
  rig.Frames(3);
  EXPECT_EQ(rig.world().activeScene().name(), "garage_scene");
  // The time scale must be back at 1, or the garage would inherit the pause.
  EXPECT_EQ(rig.world().time().timeScale, 1.0f);
}

TEST_F(QuestionPause, OnlineTheGameGoesOnBehindTheQuestion) {
  Settings::SetInt("Multiplayer", 1);
  OnlineState::connectedAndReady = [] { return true; };
  car->SetVelocity(car->transform().forward() * 8.0f);
  Escape();
  ASSERT_TRUE(ConfirmDialog::Instance->IsOpen());
  const Vector3 asked = car->position();
  const double time = rig.world().time().time;
  rig.Frames(15);
  EXPECT_FALSE(rig.world().Get<GamePause>().held());
  EXPECT_NEAR(rig.world().time().time - time, 0.5, 0.01);
  // At 8 units per second, half a second covers up to 4, so a threshold of 1 leaves room for the
  // car slowing down.
  EXPECT_GT(Vec3::Distance(car->position(), asked), 1.0f);
  ASSERT_TRUE(Tap("ConfirmNo"));
  Settings::SetInt("Multiplayer", 0);
}

}  // namespace
}  // namespace ronda
