/*
 * Moves an officer away from three parked vehicles and back, and checks after each frame which of
 * them are still active.
 */
#include "game/player/player_culling.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/game_manager.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(PlayerCulling, TheGroupFollowsTheDistanceToItsFirstEntrySparingTheUsedVehicle) {
  TestWorld tw;
  auto* gm = tw.world.CreateGameObject("GameManager")->AddComponent<GameManager>();
  GameObject* officer = tw.world.CreateGameObject("Officer");
  auto* culling = officer->AddComponent<PlayerCulling>();
  culling->maxDistance = 50;
  std::vector<GameObject*> parked;
  for (int i = 0; i < 3; ++i) {
    parked.push_back(tw.world.CreateGameObject("Parked" + std::to_string(i)));
    parked.back()->transform().SetPosition({float(i) * 100, 0, 0});  // only the first one counts
    culling->vehicles.push_back(parked.back());
  }
  // The other two stand 100 and 200 units away, beyond the limit of 50, so measuring each vehicle
  // by itself would hide parked[1] in the first frame.
  gm->playerVehicle = parked[2];
  tw.Frames(1);
  for (GameObject* p : parked) EXPECT_TRUE(p->activeSelf());

  officer->transform().SetPosition({0, 0, 50.5f});
  tw.Frames(1);
  EXPECT_NEAR(culling->distance, 50.5f, 1e-4f);
  EXPECT_FALSE(parked[0]->activeSelf());
  EXPECT_FALSE(parked[1]->activeSelf());
  EXPECT_TRUE(parked[2]->activeSelf());  // the vehicle he uses stays

  // Exactly at the limit still counts as near: 50.5 hides the group, 50 shows it again.
  officer->transform().SetPosition({0, 0, 50});
  tw.Frames(1);
  for (GameObject* p : parked) EXPECT_TRUE(p->activeSelf());

  culling->vehicles.clear();  // nothing to measure: nothing happens
  officer->transform().SetPosition({0, 0, 500});
  tw.Frames(1);
  EXPECT_TRUE(parked[0]->activeSelf());
}

}  // namespace
}  // namespace ronda
