#include "game/player/player_shoots.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/player/pool_particle.h"
#include "game/vehicles/vehicle_events.h"
#include "tests/game/player/combat_fixture.h"

namespace ronda::officer_test {
namespace {

TEST(PlayerShoots, ThePistolsRateHoldsBackPressesThatComeTooSoon) {
  CombatWorld cw;
  cw.PlaceCamera({0, 1.7f, -1});
  cw.Box("Wall", {0, 1.5f, 20}, {40, 3, 1});
  ASSERT_FLOAT_EQ(DatabaseManager::Instance->GetWeaponByID("WP-PISTOL-HS9")->fireRate, 4.0f);
  // Drawn and aimed: the barrel in front of him, level along the view.
  ASSERT_NE(cw.muzzle(), nullptr);
  Vector3 m = cw.muzzle()->transform().position();
  EXPECT_GT(m.z, 0.2f);
  EXPECT_GT(m.y, 1.0f);
  EXPECT_GT(cw.muzzle()->transform().forward().z, 0.99f);
  cw.Shoot();
  EXPECT_EQ(cw.shoots().shotsFired(), 1);
  EXPECT_EQ(cw.muzzle()->playCount(), 1);
  // The flash, smoke and shell are out.
  ASSERT_EQ(cw.muzzle()->particleEffects.size(), 3u);
  for (ParticleSystem* ps : cw.muzzle()->particleEffects) EXPECT_GT(ps->particleCount(), 0);
  // 2 frames later (0.067 s): refused; after a quarter second: allowed.
  cw.Shoot();
  EXPECT_EQ(cw.shoots().shotsFired(), 1);
  cw.Run(0.25f);
  cw.Shoot();
  EXPECT_EQ(cw.shoots().shotsFired(), 2);
  // Holding the button is one press.
  cw.Run(0.3f);
  cw.in.Hold("Shoot", 1.0f);
  cw.Run(1.2f);
  EXPECT_EQ(cw.shoots().shotsFired(), 3);
}

TEST(PlayerShoots, WithoutThePistolInHandNothingHappens) {
  CombatWorld cw(false);
  cw.PlaceCamera({0, 1.7f, -1});
  cw.Box("Wall", {0, 1.5f, 20}, {40, 3, 1});
  cw.Shoot();
  EXPECT_EQ(cw.shoots().shotsFired(), 0);
  EXPECT_EQ(cw.FreeEffects(), 3);
}

TEST(PlayerShoots, ASkyShotSpendsTheRateButShowsNothing) {
  CombatWorld cw;
  cw.PlaceCamera({0, 1.7f, -1}, Quat::Euler(-60, 0, 0));  // up at the open sky
  float before = cw.shoots().shootTimer;
  cw.Shoot();
  EXPECT_EQ(cw.shoots().shotsFired(), 0);
  EXPECT_EQ(cw.muzzle()->playCount(), 0);
  EXPECT_GT(cw.shoots().shootTimer, before);
  EXPECT_EQ(cw.FreeEffects(), 3);
}

TEST(PlayerShoots, AnObstacleRightInFrontOfTheBarrelTakesTheShot) {
  CombatWorld cw;
  // The camera looks over the obstacle at the wall; the barrel points into it.
  cw.PlaceCamera({0, 3.5f, -1});
  cw.Box("Wall", {0, 3, 20}, {40, 6, 1});
  cw.Box("Crate", {0, 0.9f, 5}, {6, 1.8f, 1});
  cw.Shoot();
  ASSERT_EQ(cw.shoots().shotsFired(), 1);
  ASSERT_TRUE(cw.shoots().tempBullet);
  EXPECT_NEAR(cw.shoots().tempBullet->transform().position().z, 4.5f, 0.05f);
  EXPECT_EQ(cw.shoots().muzzleHit.collider->gameObject().name(), "Crate");

  // Without the crate the wall 20 units away is hit (beyond the muzzle ray's reach).
  CombatWorld far;
  far.PlaceCamera({0, 3.5f, -1});
  far.Box("Wall", {0, 3, 20}, {40, 6, 1});
  far.Shoot();
  ASSERT_TRUE(far.shoots().tempBullet);
  EXPECT_NEAR(far.shoots().tempBullet->transform().position().z, 19.5f, 0.05f);
  // The impact effect looks along the wall's normal, back toward the shooter.
  EXPECT_LT(far.shoots().tempBullet->transform().forward().z, -0.99f);
}

// What the shot hits decides what it does; only untagged things get a hole.
TEST(PlayerShoots, EnemiesAndPedestriansTakeTheHitWithoutAnImpactEffect) {
  struct Case {
    const char* tag;
    bool pedestrianHook;
    int enemyHealthAfter;  // -1: no enemy health on the target
    int pedestriansKilled;
    int effectsUsed;
  };
  const Case cases[] = {
      {"Enemy", false, 9, 0, 0},
      {"TrafficCar", true, -1, 1, 0},
      {"TrafficCar", false, -1, 0, 0},  // a traffic car: no pedestrian, still no hole
      {"", false, -1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("tag ") + c.tag);
    CombatWorld cw;
    cw.PlaceCamera({0, 1.7f, -1});
    GameObject* target = cw.Box("Target", {0, 1.5f, 15}, {4, 3, 1}, c.tag);
    EnemyHealth* health = nullptr;
    if (c.enemyHealthAfter >= 0) {
      World::BuildScope scope(cw.world);
      health = target->AddComponent<EnemyHealth>();
    }
    cw.Frames(1);
    auto* sentinel = reinterpret_cast<PedestrianController*>(target);
    auto saved = VehicleEvents::findPedestrian;
    if (c.pedestrianHook)
      VehicleEvents::findPedestrian = [&](GameObject& go) {
        return &go == target ? sentinel : nullptr;
      };
    int killed = 0;
    float force = 0;
    EventSystemManager::onPedestrianKilled.Add(&killed,
                                               [&](PedestrianController* p, Vector3, float f) {
                                                 if (p == sentinel) ++killed, force = f;
                                               });
    cw.Shoot();
    EventSystemManager::onPedestrianKilled.RemoveAll(&killed);
    VehicleEvents::findPedestrian = saved;
    EXPECT_EQ(cw.shoots().shotsFired(), 1);
    EXPECT_EQ(cw.muzzle()->playCount(), 1);  // the flash plays whatever is hit
    if (health) {
      EXPECT_EQ(health->tempHealth, c.enemyHealthAfter);
    }
    EXPECT_EQ(killed, c.pedestriansKilled);
    if (killed) {
      EXPECT_FLOAT_EQ(force, 2.0f);
    }
    EXPECT_EQ(3 - cw.FreeEffects(), c.effectsUsed);
  }
}

TEST(PlayerShoots, AnEmptyPoolLeavesNoHoleButTheShotStillFires) {
  CombatWorld cw;
  cw.PlaceCamera({0, 1.7f, -1});
  cw.Box("Wall", {0, 1.5f, 20}, {40, 3, 1});
  for (int i = 0; i < 4; ++i) {
    cw.Shoot();
    cw.Run(0.3f);
  }
  EXPECT_EQ(cw.shoots().shotsFired(), 4);
  EXPECT_EQ(cw.muzzle()->playCount(), 4);
  EXPECT_EQ(cw.FreeEffects(), 0);
  EXPECT_EQ(int(cw.world.FindObjectsOfType<PoolParticle>().size()), 3);
}

TEST(PlayerShoots, NoShotsFromTheDriversSeat) {
  CombatWorld cw;
  cw.PlaceCamera({0, 1.7f, -1});
  cw.Box("Wall", {0, 1.5f, 20}, {40, 3, 1});
  cw.move().insideCar = true;
  cw.Shoot();
  EXPECT_EQ(cw.shoots().shotsFired(), 0);
}

}  // namespace
}  // namespace ronda::officer_test
