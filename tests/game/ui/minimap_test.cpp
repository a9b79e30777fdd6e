// The HUD radar: where blips go, what each mode shows, the objective arrow,
// and the mission notice out of the way while a mission runs.
#include "game/ui/minimap.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/chase_manager.h"
#include "game/duty/trigger_mission.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

TEST(Minimap, BlipsTurnWithThePlayerAndStayOnTheRim) {
  struct Case {
    const char* what;
    Vector3 player;
    float yaw;
    Vector3 point;
    Vector2 expected;
  };
  // Range 100 m onto a radius of 100 units: one unit a metre.
  const Case cases[] = {
      {"ahead, heading north", {0, 0, 0}, 0, {0, 0, 50}, {0, 50}},
      {"east of him, heading north", {0, 0, 0}, 0, {30, 0, 0}, {30, 0}},
      {"ahead, heading east", {0, 0, 0}, 90, {50, 0, 0}, {0, 50}},
      {"north of him, heading east: on his left", {10, 0, 10}, 90, {10, 0, 40}, {-30, 0}},
      {"far behind: on the rim", {0, 0, 0}, 0, {0, 0, -500}, {0, -100}},
  };
  for (const Case& c : cases) {
    Vector2 v = Minimap::RadarPoint(c.player, c.yaw, c.point, 100, 100);
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.what;
  }
  Vector3 goal;
  EXPECT_FALSE(Minimap::Objective({}, Vec3::zero, goal));
  EXPECT_TRUE(Minimap::Objective(
      {{BlipKind::FleeingCar, {50, 0, 0}}, {BlipKind::FleeingCar, {0, 0, -20}}}, Vec3::zero, goal));
  EXPECT_EQ(goal, Vector3(0, 0, -20));
}

TEST(Minimap, EachModeShowsItsMarkersAndWhatItsMissionAsks) {
  struct Case {
    int mode;
    BlipKind running;
  };
  const Case cases[] = {{GameModes::Traffic, BlipKind::MissionMarker},
                        {GameModes::Raid, BlipKind::RaidStop},
                        {GameModes::Chase, BlipKind::FleeingCar}};
  for (const Case& c : cases) {
    MissionRig rig(c.mode);
    std::vector<Blip> idle = Minimap::CollectBlips();
    ASSERT_FALSE(idle.empty()) << c.mode;
    for (const Blip& b : idle) EXPECT_EQ(b.kind, BlipKind::MissionMarker) << c.mode;
    // The markers are the mode's own triggers.
    EXPECT_EQ(idle[0].position, rig.trigger().transform().position()) << c.mode;
    EXPECT_TRUE(UIManager::IsShown(rig.ui().noticeEffect.get())) << c.mode;

    rig.EnterTrigger();
    rig.StartMission();
    rig.Frames(2);
    std::vector<Blip> running = Minimap::CollectBlips();
    ASSERT_FALSE(running.empty()) << c.mode;
    for (const Blip& b : running) EXPECT_EQ(b.kind, c.running) << c.mode;
    if (c.mode == GameModes::Chase) {
      ASSERT_NE(ChaseManager::Instance, nullptr);
      EXPECT_EQ(running.size(), ChaseManager::Instance->Bars().size());
    }
    // The notice steps aside while the mission runs.
    EXPECT_FALSE(UIManager::IsShown(rig.ui().noticeEffect.get())) << c.mode;

    // The objective arrow is up and points somewhere.
    GameObject* arrow = rig.world().Find("ObjectiveArrow");
    ASSERT_NE(arrow, nullptr) << c.mode;
  }
}

}  // namespace
}  // namespace ronda
