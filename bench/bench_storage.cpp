// Cost of the settings store (read on hot paths, durable writes) and of the
// file codecs used at load time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/resources/image.h"
#include "engine/resources/wav.h"
#include "engine/storage/key_value_store.h"

using namespace ronda;

namespace {
struct TempDir {
  std::string path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ronda-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};
}  // namespace

// A stored-setting read, as game code does every frame for "SteerMode".
static void BM_Prefs_GetInt(benchmark::State& state) {
  TempDir dir;
  World world;
  KeyValueStore store(world, dir.path + "/settings.db");
  for (int i = 0; i < 60; ++i) store.SetInt("SelectedLivery" + std::to_string(i), i);
  const std::string key = "SelectedLivery17";
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key));
}
BENCHMARK(BM_Prefs_GetInt);

// A durable write: returns once the value is on disk.
static void BM_Prefs_SetInt(benchmark::State& state) {
  TempDir dir;
  World world;
  KeyValueStore store(world, dir.path + "/settings.db");
  int v = 0;
  for (auto _ : state) store.SetInt("Money", ++v);
}
BENCHMARK(BM_Prefs_SetInt)->Unit(benchmark::kMicrosecond);

// Decoding a 512 x 512 livery picture from PNG.
static void BM_Image_DecodePng512(benchmark::State& state) {
  ImageData image{512, 512, 4, {}};
  image.pixels.resize(512 * 512 * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 7 ^ i >> 9);
  std::vector<uint8_t> png;
  EncodePng(image, png);
  ImageData out;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeImage(png.data(), png.size(), out));
}
BENCHMARK(BM_Image_DecodePng512)->Unit(benchmark::kMillisecond);

// Reading five seconds of 44.1 kHz stereo siren.
static void BM_Wav_Decode5s(benchmark::State& state) {
  AudioData sound{44100, 2, std::vector<int16_t>(44100 * 2 * 5, 1000)};
  std::vector<uint8_t> bytes;
  EncodeWav(sound, bytes);
  AudioData out;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeWav(bytes.data(), bytes.size(), out));
}
BENCHMARK(BM_Wav_Decode5s)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
