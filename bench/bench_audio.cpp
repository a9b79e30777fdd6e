// Audio engine costs per frame without a device: what a busy city scene adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/streaming_audio_source.h"
#include "engine/core/core.h"

namespace ronda {
namespace {

// 200 positioned looping sources (traffic engines and sirens) and 30 one-shots a frame.
void BM_Audio_Frame200Sources(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  auto& audio = world.Provide(std::make_unique<AudioEngine>(world, false));
  std::vector<int16_t> pcm(44100);
  // A step of 0.06 radians a sample at 44,100 samples a second is a tone of about 421 Hz. The
  // 44,100 samples make the loop one second long.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(8000 * std::sin(double(i) * 0.06));
  auto loop = AudioClip::Create("loop", pcm, 1, 44100);
  // 2,000 samples last about 45 ms, longer than the 33 ms frame stepped below.
  auto blip =
      AudioClip::Create("blip", std::vector<int16_t>(pcm.begin(), pcm.begin() + 2000), 1, 44100);
  world.CreateGameObject("ears")->AddComponent<AudioListener>();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 200; ++i) {
    auto* s = world.CreateGameObject("car")->AddComponent<AudioSource>();
    // Lays the cars out in 10 rows of 20, 5 units apart. The integer division picks the row: car
    // 43 stands at x = 15, z = 10.
    s->transform().SetPosition({float(i % 20) * 5, 0, float(i / 20) * 5});
    s->SetClip(loop);
    s->SetLoop(true);
    s->SetSpatialBlend(1);
    s->SetOutputGroup("SFX");
    s->Play();
    sources.push_back(s);
  }
  // Runs on across frames, so the one-shots move round the sources: 0 to 29 in the first frame, 30
  // to 59 in the next, wrapping after 199.
  int k = 0;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) sources[size_t(k++ % 200)]->PlayOneShot(blip);
    world.Step(1.0f / 30.0f);
    benchmark::DoNotOptimize(audio.Playing().size());
  }
}
BENCHMARK(BM_Audio_Frame200Sources)->Unit(benchmark::kMicrosecond);

// One engine-sound stream pulled for a 30 fps frame.
void BM_Audio_StreamPull(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  world.Provide(std::make_unique<AudioEngine>(world, false));
  auto* s = world.CreateGameObject("engine")->AddComponent<StreamingAudioSource>();
  // Kept outside the callback so that each pull continues the wave where the last one ended.
  double ph = 0;
  s->SetFill([&](int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i, ph += 0.03) out[i] = int16_t(9000 * std::sin(ph));
  });
  for (auto _ : state) world.Step(1.0f / 30.0f);
  // Counts audio frames as items, so the report also shows how many are pulled per second.
  state.SetItemsProcessed(int64_t(s->framesPulled()));
}
BENCHMARK(BM_Audio_StreamPull)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ronda

BENCHMARK_MAIN();
