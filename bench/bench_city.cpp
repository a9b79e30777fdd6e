// One frame of the shipped city in full swing, headless: 50 traffic cars, 30
// pedestrians and a chase mission running with its fleeing cars. Beside the
// whole frame, the parts it splits into: the physics steps, and the traffic
// AI (cars' lane following and drivers, pedestrians' walkers and animators'
// inputs); the rest is the difference.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"
#include "engine/kits/traffic/pedestrian_ai.h"
#include "engine/kits/traffic/pedestrian_spawner.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_car_driver.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/duty/trigger_mission.h"
#include "game/scenes/register.h"
#include "game/world/pedestrian_controller.h"

namespace ronda {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kStepsPerFrame = kFrame / 0.02f;  // fixed steps a frame runs on average

struct BusyCity : BenchWorld {
  BusyCity() {
    Settings::SetInt(SettingKeys::GraphicTraffic, 2);  // 50 cars
    StartCityMission(GameModes::Chase, "TriggerChase");
    // Let the spawner fill the streets and the crowd settle.
    world.StepFrames(300, kFrame);
  }
  void Report(benchmark::State& state) {
    TrafficManager* tm = TrafficManager::Instance;
    state.counters["cars"] = tm ? double(tm->CarCount()) : 0.0;
    int walkers = 0;
    for (auto* pc : world.FindObjectsOfType<PedestrianController>())
      if (pc->doWalking) ++walkers;
    state.counters["pedestrians"] = walkers;
    if (!GameManager::Instance || !GameManager::Instance->IsMissionStarted())
      state.SkipWithError("the mission ended");
  }
};

void BM_City_Frame(benchmark::State& state) {
  BusyCity city;
  for (auto _ : state) city.world.Step(kFrame);
  city.Report(state);
}
BENCHMARK(BM_City_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The physics share of a frame: its fixed steps alone.
void BM_City_Physics(benchmark::State& state) {
  BusyCity city;
  PhysicsWorld& physics = city.world.Get<PhysicsWorld>();
  float owed = 0;
  for (auto _ : state) {
    for (owed += kStepsPerFrame; owed >= 1; owed -= 1) physics.FixedStep(0.02f);
  }
  city.Report(state);
}
BENCHMARK(BM_City_Physics)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The traffic AI share of a frame: every car's lane AI and driver and every
// walker's AI and controller, called as the frame calls them.
void BM_City_TrafficAI(benchmark::State& state) {
  BusyCity city;
  World& w = city.world;
  auto cars = w.FindObjectsOfType<TrafficCarAI>();
  auto drivers = w.FindObjectsOfType<TrafficCarDriver>();
  auto walkers = w.FindObjectsOfType<PedestrianAI>();
  auto people = w.FindObjectsOfType<PedestrianController>();
  auto spawners = w.FindObjectsOfType<PedestrianSpawner>();
  float owed = 0;
  for (auto _ : state) {
    for (owed += kStepsPerFrame; owed >= 1; owed -= 1) {
      w.time().inFixedStep = true;
      for (auto* d : drivers) static_cast<Component*>(d)->FixedUpdate();
      for (auto* p : walkers) static_cast<Component*>(p)->FixedUpdate();
      w.time().inFixedStep = false;
    }
    for (auto* c : cars) static_cast<Component*>(c)->Update();
    for (auto* d : drivers) static_cast<Component*>(d)->Update();
    for (auto* p : people) static_cast<Component*>(p)->Update();
    for (auto* s : spawners) static_cast<Component*>(s)->Update();
  }
  city.Report(state);
}
BENCHMARK(BM_City_TrafficAI)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ronda

BENCHMARK_MAIN();
