// The city installs every cross-subsystem hook the game needs, and its
// start-up check names any that is missing.
#include "game/scenes/city_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/player_trigger.h"
#include "game/ui/ui_manager.h"
#include "game/vehicles/vehicle_events.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

TEST(CityHooks, TheShippedCityLacksNone) {
  MissionRig rig(0);
  EXPECT_EQ(MissingCityHooks(rig.world()), std::vector<std::string>{});
  GameObject* respawn = rig.world().FindWithTag("Respawn");
  ASSERT_NE(respawn, nullptr);
  // The tow point is on the road, not buried or in the air.
  EXPECT_NEAR(respawn->transform().position().y, 0.0f, 0.5f);
}

TEST(CityHooks, TheCheckNamesEachMissingHook) {
  MissionRig rig(0);
  struct Case {
    const char* name;
    std::function<void()> remove;
  };
  const Case cases[] = {
      {"findTrafficCar", [] { PlayerTrigger::findTrafficCar = nullptr; }},
      {"findPedestrian", [] { VehicleEvents::findPedestrian = nullptr; }},
      {"worldToScreenPoint", [] { UIManager::worldToScreenPoint = nullptr; }},
      {"Respawn", [&] { rig.world().FindWithTag("Respawn")->SetTag("Untagged"); }},
  };
  for (const Case& c : cases) {
    c.remove();
    std::vector<std::string> missing = MissingCityHooks(rig.world());
    EXPECT_EQ(missing, std::vector<std::string>{c.name});
    // Building the city again puts everything back.
    rig.world().LoadScene("city_1_scene");
    rig.Frames(2);
    EXPECT_TRUE(MissingCityHooks(rig.world()).empty()) << c.name;
  }
}

}  // namespace
}  // namespace ronda
