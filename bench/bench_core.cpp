// Frame-loop cost of the object model.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"

using namespace ronda;

namespace {
// Does next to nothing in Update, so the time measured is mostly the cost of the dispatch itself.
struct Ticker : Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};
}  // namespace

// One frame dispatching Update to 10,000 components spread over 1,000 objects.
static void BM_Loop_Update10k(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = world.CreateGameObject("o");
    for (int k = 0; k < 10; ++k) go->AddComponent<Ticker>();
  }
  // One frame runs untimed so that first-frame work on the new components stays out of the
  // measurement.
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_Loop_Update10k)->Unit(benchmark::kMillisecond);

// Starting, resuming and finishing 1,000 short routines.
static void BM_Loop_Routines1k(benchmark::State& state) {
  struct Owner : Component {
    Routine Short() {
      co_await NextFrame();
      co_await NextFrame();
    }
  };
  World world;
  auto* owner = world.CreateGameObject("o")->AddComponent<Owner>();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) owner->StartRoutine(owner->Short());
    // Each routine waits twice. Three steps cover both waits and the finish, so routines do not
    // pile up from one iteration to the next.
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
  }
}
BENCHMARK(BM_Loop_Routines1k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
