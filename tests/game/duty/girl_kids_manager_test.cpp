/*
 * Checks the hostage rescue, from the officer reaching the girl to the end of the mission. The
 * world starts with the mission running and four criminals to bring down; a test sets how many are
 * down, moves the officer with Reach and Leave, lets time pass, and reads the girl's label, her
 * fear flag and the mission flags. Arriving too early does nothing, and a mission clock that runs
 * out first takes the success away.
 */
#include "game/duty/girl_kids_manager.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/text_mesh.h"
#include "tests/game/player/combat_fixture.h"

namespace ronda::officer_test {
namespace {

struct HostageWorld : CombatWorld {
  GameObject* girlObject = nullptr;
  GirlKidsManager* girl = nullptr;
  HostageWorld() : CombatWorld(false) {
    gm->isMissionStarted = true;
    gm->gameMode = 4;
    gm->vehicleMax = 4;
    gm->timerMission = 100;
    {
      // The inner braces close the build scope before any frame runs, with the player reference
      // already set.
      World::BuildScope scope(world);
      girlObject = world.Instantiate(kGirlKidTemplate, {0, 0, 20}, Quat::Euler(0, 180, 0));
      girl = girlObject->GetComponent<GirlKidsManager>();
      girl->player = &officer->transform();
    }
    Frames(2);
  }
  // One unit in front of the girl at z 20; the frames give the arrival time to be noticed.
  void Reach() {
    officer->transform().SetPosition({0, 0.05f, 19});
    Frames(3);
  }
  void Leave() {
    officer->transform().SetPosition({0, 0.05f, 0});
    Frames(3);
  }
  std::string Label() const { return girl->helpText->text(); }
  bool Scared() const { return girl->animator->GetBool("isScared"); }
};

TEST(GirlKidsManager, ReachingHerBeforeEveryCriminalIsDownDoesNothing) {
  HostageWorld hw;
  EXPECT_EQ(hw.Label(), "Help me!");
  EXPECT_TRUE(hw.Scared());
  hw.gm->vehicleCount = 3;
  hw.Reach();
  EXPECT_FALSE(hw.girl->gameWin);
  EXPECT_TRUE(hw.Scared());
  // Longer than a whole rescue, so one that had started wrongly would have finished by now.
  hw.Run(4);
  EXPECT_FALSE(hw.gm->isCriminalWin);
  // With the last one down, coming back starts the rescue.
  hw.Leave();
  hw.gm->vehicleCount = 4;
  hw.Reach();
  EXPECT_TRUE(hw.girl->gameWin);
  EXPECT_FALSE(hw.Scared());
}

TEST(GirlKidsManager, TheRescueFadesTurnsHerThanksAndEndsTheMissionOnce) {
  HostageWorld hw;
  hw.gm->vehicleCount = 4;
  Quaternion start = hw.girlObject->transform().rotation();
  hw.Reach();
  ASSERT_TRUE(hw.girl->gameWin);
  hw.Run(1.9f);
  EXPECT_EQ(hw.Label(), "Help me!");
  EXPECT_TRUE(hw.gm->isMissionStarted);
  // Together with the 1.9 s before, this brackets the change at about two seconds.
  hw.Run(0.2f);
  EXPECT_EQ(hw.Label(), "Thank you!");
  // A half turn about the vertical, also for a girl that started facing south.
  Vector3 before = start * Vec3::forward,
          after = hw.girlObject->transform().rotation() * Vec3::forward;
  // Opposite directions give -1; the margin allows about 25 degrees of error.
  EXPECT_LT(glm::dot(before, after), -0.9f);
  EXPECT_FALSE(hw.gm->isCriminalWin);
  hw.Run(1.0f);
  EXPECT_TRUE(hw.girl->rescued());
  EXPECT_FALSE(hw.gm->isMissionStarted);
  EXPECT_TRUE(hw.gm->isMissionSuccess);

  // Coming back does not start it again.
  hw.Leave();
  hw.Reach();
  hw.Run(3.5f);
  EXPECT_EQ(hw.Label(), "Thank you!");
  EXPECT_FALSE(hw.gm->isCriminalWin);

  // Shown again she is scared and calls for help.
  hw.girlObject->SetActive(false);
  hw.girlObject->SetActive(true);
  EXPECT_FALSE(hw.girl->gameWin);
  EXPECT_TRUE(hw.Scared());
  EXPECT_EQ(hw.Label(), "Help me!");
  EXPECT_EQ(hw.girlObject->transform().rotation(), start);
}

TEST(GirlKidsManager, ClockRunningOutDuringTheRescueNeitherFailsNorSucceeds) {
  HostageWorld hw;
  hw.gm->vehicleCount = 4;
  // Runs out before the rescue, which takes about three seconds, can finish.
  hw.gm->timerMission = 1.0f;
  hw.Reach();
  hw.Run(3.5f);
  EXPECT_TRUE(hw.gm->isCriminalWin);
  EXPECT_TRUE(hw.gm->isMissionStarted);
  EXPECT_LT(hw.gm->timerMission, 0.0f);
}

}  // namespace
}  // namespace ronda::officer_test
