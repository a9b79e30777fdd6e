#pragma once
// What the scene benchmarks start from: a world of the game, current, in a
// fresh data folder (removed again afterwards) with the shipped resources.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_manager.h"
#include "game/core/setting_keys.h"
#include "game/duty/trigger_mission.h"
#include "game/scenes/register.h"

namespace ronda {

struct BenchWorld {
  std::string dir;
  World world;

  BenchWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ronda-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    AppPaths::SetDataDir(dir);
    AppPaths::SetResourcesDir(std::string(RONDA_SOURCE_DIR) + "/assets/Resources");
    world.MakeCurrent();
  }
  ~BenchWorld() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  /// Loads the shipped city in career `mode` and starts the mission of the
  /// trigger named `trigger`, with a clock that does not run out while measured.
  void StartCityMission(int mode, const char* trigger) {
    RegisterGameScenes();
    Settings::SetInt(SettingKeys::GameMode, mode);
    world.LoadScene("city_1_scene");
    world.StepFrames(2);
    GameManager& gm = *GameManager::Instance;
    auto* t = world.Find(trigger, true)->GetComponent<TriggerMission>();
    t->missionTimer = 1e6f;
    t->missionVehicle = 1000;
    gm.OnPlayerTriggerMission(t, true);
    gm.OnClick_RaidStartMission();
  }
};

}  // namespace ronda
