/*
 * Exercises one enemy standing twelve units in front of the officer. The pattern tests let its
 * logic run and sample the crouch, shoot and walk values at chosen times. The shooting tests
 * switch that logic off and set the shoot flag by hand, so the shots can be counted against the
 * officer's health and the effect pool. The health tests call DecreaseHealth directly or fire the
 * officer's pistol, and follow a death through to the enemy being hidden and shown again.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "game/player/enemy_inputs.h"
#include "game/player/enemy_manager.h"
#include "game/player/enemy_shoots.h"
#include "game/player/ragdoll.h"
#include "tests/game/player/combat_fixture.h"

namespace ronda::officer_test {
namespace {

// Adds the enemy to the combat scene. Its shoots() hides the one in CombatWorld, so the officer's
// weapon has to be reached as CombatWorld::shoots().
struct EnemyWorld : CombatWorld {
  GameObject* enemy = nullptr;
  EnemyInputs* inputs = nullptr;
  EnemyHealth* health = nullptr;

  // The officer's pistol stays undrawn here; a test that needs his shots must draw it first. No
  // frame runs after the enemy is created, so its pattern begins with the short times set below.
  EnemyWorld(EnemyLogic logic, bool moveLeft, bool useLogic = true) : CombatWorld(false) {
    gm->vehicleMax = 4;
    World::BuildScope scope(world);
    enemy = world.Instantiate(kCriminalTemplate, {0, 0, 12});
    enemy->GetComponent<EnemyManager>()->player = officer;
    inputs = enemy->GetComponent<EnemyInputs>();
    inputs->enemyLogic = logic;
    inputs->moveLeft = moveLeft;
    inputs->useLogic = useLogic;
    inputs->crouchTime = 1.0f;
    inputs->shootTime = 1.0f;
    inputs->delayTime = 0.5f;
    inputs->moveTime = 0.5f;
    health = enemy->GetComponent<EnemyHealth>();
  }
  EnemyShoots& shoots() const { return *enemy->GetComponent<EnemyShoots>(); }
  PlayerHealth& officerHealth() const { return *officer->GetComponent<PlayerHealth>(); }
  int Ragdolls() const { return int(world.FindObjectsOfType<Ragdoll>().size()); }
};

// What each pattern is doing at points in its cycle (crouch 1 s, shoot 1 s,
// delay 0.5 s, move 0.5 s).
TEST(EnemyInputs, EachPatternStepsThroughItsTimedCycle) {
  // The time `at` counts from the start of the pattern, not from the sample before.
  struct Sample {
    float at;
    bool crouching, shooting;
    float horizontal, vertical;
  };
  struct Case {
    EnemyLogic logic;
    bool moveLeft;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      // Crouch, pop up and shoot, side-step (left first), pause.
      {EnemyLogic::LOGIC_1,
       false,
       {{0.5f, true, false, 0, 0},
        {1.5f, false, true, 0, 0},
        {2.25f, false, false, -1, 0},
        {2.75f, false, false, 0, 0},
        {3.5f, true, false, 0, 0},
        {5.25f, false, false, 1, 0}}},
      // Crouch and pop up in place.
      {EnemyLogic::LOGIC_2,
       false,
       {{0.5f, true, false, 0, 0},
        {1.5f, false, true, 0, 0},
        {2.25f, false, false, 0, 0},
        {2.75f, true, false, 0, 0}}},
      // Strafe left first (moveLeft), stop and shoot, then right.
      {EnemyLogic::LOGIC_3,
       true,
       {{0.25f, false, false, -1, 0},
        {1.0f, false, true, 0, 0},
        {1.75f, false, false, 0, 0},
        {2.25f, false, false, 1, 0},
        {3.0f, false, true, 0, 0},
        {4.25f, false, false, -1, 0}}},
      // Advance along +z, stop and shoot, then back.
      {EnemyLogic::LOGIC_4,
       false,
       {{0.25f, false, false, 0, 1}, {1.0f, false, true, 0, 0}, {2.25f, false, false, 0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.logic));
    EnemyWorld ew(c.logic, c.moveLeft);
    float t = 0;
    for (const Sample& s : c.samples) {
      // Only the difference is run: going from 0.5 to 1.5 takes 1 s. Each sample lies at least
      // 0.25 s from a change of step, so a frame of drift does not matter. For LOGIC_1 the cycle
      // is 1 + 1 + 0.5 + 0.5 = 3 s, so 5.25 is 2.25 s into the second round, where the side-step
      // goes right.
      ew.Run(s.at - t);
      t = s.at;
      SCOPED_TRACE(s.at);
      EXPECT_EQ(ew.inputs->Crouching(), s.crouching);
      EXPECT_EQ(ew.inputs->Shooting(), s.shooting);
      EXPECT_EQ(ew.inputs->Horizontal(), s.horizontal);
      EXPECT_EQ(ew.inputs->Vertical(), s.vertical);
    }
  }
}

TEST(EnemyInputs, WalkingIsInWorldAxesAndOnlyThePopUpPatternStaysPut) {
  struct Case {
    EnemyLogic logic;
    float seconds;
    Vector3 moved;
  };
  // This gives 0.75 units. LOGIC_1 ends its side-step at 2.5 s, so by 2.6 s the whole step is done
  // and the pause has begun.
  const float step = 1.5f * 0.5f;  // the template's speed over one move step
  const Case cases[] = {
      {EnemyLogic::LOGIC_2, 6.0f, {0, 0, 0}},
      {EnemyLogic::LOGIC_1, 2.0f, {0, 0, 0}},      // crouching and shooting: still
      {EnemyLogic::LOGIC_1, 2.6f, {-step, 0, 0}},  // then the side-step
      {EnemyLogic::LOGIC_4, 0.6f, {0, 0, step}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.logic));
    EnemyWorld ew(c.logic, false);
    // The 6 s for LOGIC_2 cover two full cycles of 2.5 s and part of a third, so slow drift would
    // show as well.
    ew.Run(c.seconds);
    Vector3 d = ew.enemy->transform().position() - Vector3(0, 0, 12);
    EXPECT_NEAR(d.x, c.moved.x, 0.06f);
    EXPECT_NEAR(d.z, c.moved.z, 0.06f);
    // The body turns to the officer; the enemy itself keeps its axes.
    EXPECT_EQ(ew.enemy->transform().rotation(), Quat::identity);
  }
}

TEST(EnemyShoots, FiresAtItsRateWhileTheFlagIsOnAndHurtsTheOfficer) {
  EnemyWorld ew(EnemyLogic::LOGIC_1, false, false);
  ew.shoots().fireRate = 4;
  ew.Frames(2);
  ew.inputs->DoShooting(true);
  ew.Run(1.5f);
  ew.inputs->DoShooting(false);
  ew.Run(1.0f);
  // Four shots a second over 1.5 s give about six, with one either way for where the frames fall.
  // The upper bound also proves that firing stopped with the flag, since another second has
  // passed.
  EXPECT_GE(ew.shoots().shotsFired(), 5);
  EXPECT_LE(ew.shoots().shotsFired(), 7);
  // Each shot costs the officer 2 points, so six shots would leave 88.
  EXPECT_EQ(ew.officerHealth().tempHealth, 100 - 2 * ew.shoots().shotsFired());
  EXPECT_EQ(ew.FreeEffects(), 3);  // hits on the officer leave no hole
  ASSERT_NE(ew.shoots().shotAudio, nullptr);
  ew.inputs->DoShooting(true);
  ew.Run(0.3f);
  EXPECT_TRUE(ew.shoots().shotAudio->isPlaying());  // the report of the shot
}

TEST(EnemyShoots, AWallInTheWayTakesTheShotAndTheOfficerIsUnhurt) {
  {  // one world at a time: the game manager is one per process
    EnemyWorld ew(EnemyLogic::LOGIC_1, false, false);
    ew.Box("Wall", {0, 1.5f, 6}, {10, 3, 0.5f});
    ew.shoots().fireRate = 4;
    ew.Frames(2);
    ew.inputs->DoShooting(true);
    // At four shots a second the next one is due after 0.25 s, so 0.1 s leaves room for exactly
    // one.
    ew.Run(0.1f);
    ew.inputs->DoShooting(false);
    EXPECT_EQ(ew.shoots().shotsFired(), 1);
    EXPECT_EQ(ew.officerHealth().tempHealth, 100);
    // The hole in the wall took one of the three buffered effects.
    EXPECT_EQ(ew.FreeEffects(), 2);
    ASSERT_TRUE(ew.shoots().tempBullet);
    // The wall is 0.5 thick and centred at z = 6, so the face towards the enemy at z = 12 lies at
    // 6 + 0.25 = 6.25.
    EXPECT_NEAR(ew.shoots().tempBullet->transform().position().z, 6.25f, 0.05f);
  }

  // Without the officer to aim at, it never fires.
  EnemyWorld blind(EnemyLogic::LOGIC_1, false, false);
  blind.enemy->GetComponent<EnemyManager>()->player = nullptr;
  blind.inputs->DoShooting(true);
  blind.Run(1.0f);
  EXPECT_EQ(blind.shoots().shotsFired(), 0);
}

TEST(EnemyHealth, TenHitsEmptyTheBarTheEleventhKillsAndTheDeathCountsOnce) {
  for (bool withRagdoll : {true, false}) {
    SCOPED_TRACE(withRagdoll);
    EnemyWorld ew(EnemyLogic::LOGIC_2, false);
    // With no ragdoll to spawn, the death must still be counted and the body hidden.
    if (!withRagdoll) ew.health->ragdollTemplate.clear();
    ew.Frames(1);
    // Health starts at 10 and each call takes one point. Reaching 0 is not yet death; the call
    // made at 0 is what kills.
    for (int i = 0; i < 10; ++i) ew.health->DecreaseHealth();
    EXPECT_EQ(ew.health->tempHealth, 0);
    EXPECT_FLOAT_EQ(ew.health->healthBar->fillAmount(), 0.0f);
    EXPECT_FALSE(ew.health->isDead());
    EXPECT_EQ(ew.gm->vehicleCount, 0);
    ew.health->DecreaseHealth();
    EXPECT_TRUE(ew.health->isDead());
    EXPECT_EQ(ew.gm->vehicleCount, 1);
    EXPECT_FALSE(ew.enemy->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(ew.health->skinRender.front()->enabled());
    EXPECT_EQ(ew.Ragdolls(), withRagdoll ? 1 : 0);
    // Hits on a dead enemy must change nothing, or one kill would count several times towards the
    // mission and leave extra ragdolls.
    for (int i = 0; i < 5; ++i) ew.health->DecreaseHealth();
    EXPECT_EQ(ew.gm->vehicleCount, 1);
    EXPECT_EQ(ew.Ragdolls(), withRagdoll ? 1 : 0);
    // The two runs bracket the delay: the body is still active 1.9 s after death and gone by 2.1
    // s.
    ew.Run(1.9f);
    EXPECT_TRUE(ew.enemy->activeSelf());
    ew.Run(0.2f);
    EXPECT_FALSE(ew.enemy->activeSelf());
    // Shown again: whole, and the pattern starts over.
    ew.enemy->SetActive(true);
    EXPECT_EQ(ew.health->tempHealth, 10);
    EXPECT_FALSE(ew.health->isDead());
    EXPECT_TRUE(ew.enemy->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(ew.health->skinRender.front()->enabled());
    // Half a second falls inside the 1 s crouch that opens LOGIC_2.
    ew.Run(0.5f);
    EXPECT_TRUE(ew.inputs->Crouching());
  }
}

TEST(EnemyHealth, OfficersShotsCountOnePointEach) {
  EnemyWorld ew(EnemyLogic::LOGIC_1, false, false);
  // The same steps CombatWorld takes when it draws the pistol itself, including the wait before
  // the first shot.
  ew.in.Press("EquipPistolHS9");
  ew.Frames(3);
  ew.Run(0.5f);
  ew.PlaceCamera({0, 1.4f, -1});
  for (int i = 0; i < 11; ++i) {
    ew.Shoot();
    // The pause lets the pistol's firing interval pass. A press that came too early would not
    // fire, and the count would fall short of 11.
    ew.Run(0.3f);
  }
  EXPECT_EQ(ew.shoots().shotsFired(), 0);
  EXPECT_EQ(ew.CombatWorld::shoots().shotsFired(), 11);
  EXPECT_TRUE(ew.health->isDead());
  EXPECT_EQ(ew.gm->vehicleCount, 1);
}

}  // namespace
}  // namespace ronda::officer_test
