/*
 * Judges synthesised engine noise by measuring the samples rather than comparing them with a
 * recording. The synth tests set the inputs once, render a stretch of mono audio straight from the
 * synth and skip its start, where needed, while the inputs settle. Loudness is then measured as
 * RMS, pitch by autocorrelation and muffling by the size of the steps between samples. The last
 * test runs the component in a world and checks that its stream is pulled while the object is
 * active and rests when it is not.
 */
#include "engine/kits/engine_sound/engine_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/streaming_audio_source.h"
#include "engine/core/core.h"
#include "engine/kits/engine_sound/engine_sound_synth.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

constexpr int kRate = 44100;

// Takes the synth by reference because rendering moves it on. The 16-bit samples are scaled to the
// range from -1 to just below 1.
std::vector<float> Render(EngineSoundSynth& synth, float seconds) {
  std::vector<int16_t> pcm(size_t(seconds * kRate));
  synth.Render(pcm.data(), int(pcm.size()));
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = pcm[i] / 32768.0f;
  return out;
}

// from skips the settling part and must be smaller than the sample count, or the division has
// nothing to divide by.
float Rms(const std::vector<float>& s, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
  return float(std::sqrt(sum / double(s.size() - from)));
}

// Fundamental by normalised autocorrelation over 15..400 Hz.
float Pitch(const std::vector<float>& s, size_t from) {
  int best = 0;
  double bestScore = -1;
  // Leaves room for the longest lag of 44100 / 15 = 2940 samples, so s[i + lag] stays inside the
  // buffer. With 0.6 s rendered and 0.2 s skipped, about 14700 samples remain to compare.
  size_t n = s.size() - from - kRate / 15;
  for (int lag = kRate / 400; lag <= kRate / 15; ++lag) {
    double num = 0, den = 0;
    for (size_t i = from; i < from + n; ++i) {
      num += double(s[i]) * s[i + size_t(lag)];
      den += double(s[i]) * s[i];
    }
    // The small constant keeps a silent stretch from dividing zero by zero.
    double score = num / (den + 1e-12);
    if (score > bestScore + 0.02) {  // the first clear peak, not its multiples
      bestScore = score;
      best = lag;
    }
  }
  return best > 0 ? float(kRate) / float(best) : 0.0f;
}

EngineSoundSynth AtRpm(float rpm, bool gas = true) {
  EngineSoundSynth synth(kRate, 4, 8, 7);
  EngineSoundInputs in;
  in.rpm = rpm;
  in.maxRpm = 7000;
  in.gasPedal = gas;
  synth.SetInputs(in);
  return synth;
}

TEST(EngineSoundSynth, IsAudibleAndItsPitchRisesWithEngineSpeed) {
  float previous = 0;
  for (float rpm : {1200.0f, 2400.0f, 4800.0f}) {
    EngineSoundSynth synth = AtRpm(rpm);
    auto s = Render(synth, 0.6f);
    size_t settled = kRate / 5;  // past the smoothing of the inputs
    EXPECT_GT(Rms(s, settled), 0.05f) << rpm;
    float pitch = Pitch(s, settled);
    // Each speed is twice the one before, so the pitch should about double. The factor 1.6 leaves
    // room for measuring error, and the first round only needs a pitch above 0.
    EXPECT_GT(pitch, previous * 1.6f) << rpm;
    // Four cylinders fire twice per turn: rpm / 30 Hz, or its half order.
    float firing = rpm / 30.0f;
    // At 2400 rpm this accepts a pitch near 80 Hz or near 40 Hz.
    EXPECT_TRUE(std::fabs(pitch - firing) < firing * 0.1f ||
                std::fabs(pitch - firing / 2) < firing * 0.06f)
        << rpm << " rpm gave " << pitch << " Hz";
    previous = pitch;
  }
}

TEST(EngineSoundSynth, LoadMakesItLouderAndTheHelmetViewMuffled) {
  EngineSoundSynth loaded = AtRpm(3000, true), idle = AtRpm(3000, false);
  size_t settled = kRate / 4;
  float loud = Rms(Render(loaded, 0.6f), settled);
  float soft = Rms(Render(idle, 0.6f), settled);
  EXPECT_GT(loud, soft * 1.2f);

  // High-frequency content: the size of sample-to-sample steps.
  auto roughness = [](const std::vector<float>& s) {
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
    return sum / double(s.size());
  };
  EngineSoundSynth outside = AtRpm(4000), cabin = AtRpm(4000);
  cabin.SetVariant(EngineSoundSynth::Variant::Helmet);
  // Same speed and pedal, so only the variant can account for steps at least 40 percent smaller.
  EXPECT_LT(roughness(Render(cabin, 0.5f)), roughness(Render(outside, 0.5f)) * 0.6);
}

TEST(EngineSound, StreamsSynthesisedNoiseWhileItsObjectIsActive) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("EngineSound");
  auto* res = go->AddComponent<EngineSoundLite>();
  res->engineCurrentRPM = 3000;
  res->gasPedalPressing = true;
  tw.Frames(10);
  StreamingAudioSource* stream = res->stream();
  ASSERT_NE(stream, nullptr);
  int64_t pulled = stream->framesPulled();
  // 44100 / 30 * 5 = 7350 samples, the sound of five frames at 30 fps, so a stream that is hardly
  // pulled fails.
  EXPECT_GT(pulled, 44100 / 30 * 5);
  double energy = 0;
  for (int16_t v : stream->lastBlock()) energy += std::fabs(double(v));
  // The mean size of a sample on the 16-bit scale. An empty block divides by 1, gives 0 and fails
  // instead of dividing by zero.
  EXPECT_GT(energy / double(std::max<size_t>(1, stream->lastBlock().size())), 500.0);
  EXPECT_EQ(stream->channels(), 1);

  go->SetActive(false);
  tw.Frames(5);
  // The count must match the one from before the deactivation exactly: not one sample is pulled in
  // these five frames.
  EXPECT_EQ(stream->framesPulled(), pulled);
}

}  // namespace
}  // namespace ronda
