// Start-up cost of the read-only game data: the text table and both JSON tables,
// read from disk and parsed.
#include <benchmark/benchmark.h>

#include "engine/resources/resources.h"
#include "engine/storage/app_paths.h"
#include "game/core/data_manager.h"
#include "game/core/json_helper.h"
#include "game/core/localization_manager.h"

namespace ronda {
namespace {

void BM_Data_LoadTables(benchmark::State& state) {
  AppPaths::SetResourcesDir(std::string(RONDA_SOURCE_DIR) + "/assets/Resources");
  size_t entries = 0;
  for (auto _ : state) {
    std::string text;
    Resources::LoadText("Datas/Localization", text);
    std::vector<LocalizedMap> maps = ParseLocalizationColumns(text, {"en", "id"});
    DataManager::LoadTables();
    entries = maps[0].size() + maps[1].size() + DataManager::RankDatas.size() +
              DataManager::CarDatas.size();
    benchmark::DoNotOptimize(maps);
  }
  state.counters["entries"] = double(entries);
}
BENCHMARK(BM_Data_LoadTables)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ronda

BENCHMARK_MAIN();
