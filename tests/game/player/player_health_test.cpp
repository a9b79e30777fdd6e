#include "game/player/player_health.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "game/core/game_manager.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

struct HealthWorld : OfficerWorld {
  GameManager* gm;
  PlayerHealth* health;
  HealthWorld() {
    gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    health = officer->GetComponent<PlayerHealth>();
    Frames(1);
  }
  int Ragdolls() const { return int(world.FindObjectsOfType<IRagdoll>().size()); }
  bool BarShown() const { return health->canvasTransform->gameObject().activeSelf(); }
};

TEST(PlayerHealth, FourHitsEmptyTheBarAndTheFifthKills) {
  HealthWorld hw;
  ASSERT_EQ(hw.health->currHealth, 100);
  for (int expected : {70, 40, 10, 0}) {
    hw.health->DecreaseHealth(30);
    EXPECT_EQ(hw.health->tempHealth, expected);
    EXPECT_FLOAT_EQ(hw.health->healthBar->fillAmount(), expected / 100.0f);
  }
  // At 0 he still stands, bar empty.
  EXPECT_TRUE(hw.officer->activeSelf());
  EXPECT_FALSE(hw.gm->isPlayerDead);
  EXPECT_EQ(hw.Ragdolls(), 0);

  hw.health->DecreaseHealth(30);
  EXPECT_TRUE(hw.gm->isPlayerDead);
  EXPECT_FALSE(hw.officer->activeSelf());
  EXPECT_EQ(hw.Ragdolls(), 1);
  GameObject* body = hw.health->tempRagdoll.get();
  ASSERT_NE(body, nullptr);
  EXPECT_LT(Vec3::Distance(body->transform().position(), hw.officer->transform().position()),
            1e-3f);

  // Later hits never make a second body, even once the first has gone.
  hw.health->DecreaseHealth(30);
  EXPECT_EQ(hw.Ragdolls(), 1);
  hw.Run(2.2f);
  EXPECT_EQ(hw.Ragdolls(), 0);
  hw.health->DecreaseHealth(30);
  EXPECT_EQ(hw.Ragdolls(), 0);

  // The mission controller brings him back: full health again.
  hw.gm->isPlayerDead = false;
  hw.officer->SetActive(true);
  EXPECT_EQ(hw.health->tempHealth, 100);
  EXPECT_FLOAT_EQ(hw.health->healthBar->fillAmount(), 1.0f);
  hw.health->DecreaseHealth(30);
  EXPECT_EQ(hw.health->tempHealth, 70);
}

TEST(PlayerHealth, DamageOverTheRestEmptiesAndEachHitKeepsTheBarUpASecondMore) {
  HealthWorld hw;
  hw.Run(0.6f);  // the half second shown on enabling runs out
  EXPECT_FALSE(hw.BarShown());
  EXPECT_FLOAT_EQ(hw.health->showTimer, 0.0f);

  hw.health->DecreaseHealth(10);
  hw.Frames(1);
  EXPECT_TRUE(hw.BarShown());
  hw.Run(0.5f);
  hw.health->DecreaseHealth(10);  // while shown: one more second
  hw.Run(0.9f);                   // 1.4 s after the first hit
  EXPECT_TRUE(hw.BarShown());
  hw.Run(0.7f);
  EXPECT_FALSE(hw.BarShown());

  hw.health->DecreaseHealth(500);
  EXPECT_EQ(hw.health->tempHealth, 0);
  EXPECT_TRUE(hw.officer->activeSelf());
}

// Over the shoulder the camera is right at the bar, which would fill a corner of
// the screen: it stays hidden while he aims and shows again once the camera is back.
TEST(PlayerHealth, TheBarStaysHiddenWhileTheCameraLooksOverHisShoulder) {
  HealthWorld hw;
  hw.Run(0.6f);
  hw.health->DecreaseHealth(10);
  hw.Frames(1);
  EXPECT_TRUE(hw.BarShown());
  hw.in.Press("Aim");
  hw.Run(2.0f);
  ASSERT_TRUE(hw.cam->aiming);
  hw.health->DecreaseHealth(10);
  hw.Frames(1);
  EXPECT_TRUE(hw.health->isShow);
  EXPECT_FALSE(hw.BarShown());
  hw.in.Press("Aim");
  hw.Run(2.0f);
  ASSERT_FALSE(hw.cam->aiming);
  hw.health->DecreaseHealth(10);
  hw.Frames(1);
  EXPECT_TRUE(hw.BarShown());
  EXPECT_EQ(hw.health->tempHealth, 70);
}

}  // namespace
}  // namespace ronda::officer_test
