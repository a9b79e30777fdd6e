// One frame of the career mission during a raid: the controller's clock and
// rules, the look-at report with the HUD's raid panel, and the status panel.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"
#include "engine/storage/key_value_store.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/duty/trigger_mission.h"
#include "game/scenes/register.h"

namespace ronda {
namespace {

struct RaidCity : BenchWorld {
  RaidCity() {
    StartCityMission(1, "TriggerRaid");
    EventSystemManager::Instance->OnPlayerTriggerTraffic(5, true, true);
    GameManager::Instance->OnClick_RaidMoveTraffic();
    world.StepFrames(3);
  }
};

// One frame of the mission and its HUD: the controller's clock, rules and status
// panel texts, plus the officer's look-at report that the HUD's raid panel answers.
void BM_Mission_Frame(benchmark::State& state) {
  RaidCity city;
  EventSystemManager& hub = *EventSystemManager::Instance;
  GameManager& gm = *GameManager::Instance;
  for (auto _ : state) {
    hub.OnPlayerTriggerTraffic(5, true, false);
    static_cast<Component&>(gm).Update();  // the hook the world calls
  }
  if (!gm.IsMissionStarted()) state.SkipWithError("the mission ended");
}
BENCHMARK(BM_Mission_Frame)->Unit(benchmark::kMicrosecond);

// The whole city frame during the raid (physics, vehicle, officer, animation,
// UI layout and the mission), for comparison.
void BM_Mission_CityFrame(benchmark::State& state) {
  RaidCity city;
  EventSystemManager& hub = *EventSystemManager::Instance;
  for (auto _ : state) {
    hub.OnPlayerTriggerTraffic(5, true, false);
    city.world.Step(1.0f / 30.0f);
  }
  if (!GameManager::Instance->IsMissionStarted()) state.SkipWithError("the mission ended");
}
BENCHMARK(BM_Mission_CityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ronda

BENCHMARK_MAIN();
