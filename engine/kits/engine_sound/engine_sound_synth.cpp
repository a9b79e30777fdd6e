#include "engine/kits/engine_sound/engine_sound_synth.h"

#include <algorithm>
#include <cmath>

namespace ronda {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// One-pole low-pass coefficient for a cutoff in Hz.
float PoleFor(float hz, int rate) { return 1.0f - std::exp(-float(kTwoPi) * hz / float(rate)); }
}  // namespace

EngineSoundSynth::EngineSoundSynth(int sampleRate, int cylinders, int harmonics, uint32_t seed)
    : rate_(sampleRate > 0 ? sampleRate : 44100),
      cylinders_(std::max(1, cylinders)),
      harmonics_(std::clamp(harmonics, 1, 24)),
      noise_(seed * 2654435761u + 1u) {}

float EngineSoundSynth::FiringFrequency() const {
  return std::max(in_.rpm, 0.0f) / 60.0f * float(cylinders_) * 0.5f;
}

float EngineSoundSynth::Sample() {
  const float dt = 1.0f / float(rate_);
  // Smoothing: the engine speed follows in about 30 ms, the load in about 80 ms.
  float targetRpm = std::clamp(in_.rpm, 0.0f, std::max(in_.maxRpm, 1.0f) * 1.1f);
  rpm_ += (targetRpm - rpm_) * std::min(1.0f, dt / 0.03f);
  float targetLoad = in_.gasPedal && !in_.shifting ? 1.0f : (in_.shifting ? 0.05f : 0.2f);
  load_ += (targetLoad - load_) * std::min(1.0f, dt / 0.08f);
  whine_ += ((in_.reversing ? 1.0f : 0.0f) - whine_) * std::min(1.0f, dt / 0.1f);

  float f0 = rpm_ / 60.0f * float(cylinders_) * 0.5f;
  // Small cycle-to-cycle jitter keeps it from sounding like an organ.
  noise_ = noise_ * 1664525u + 1013904223u;
  float white = float(int32_t(noise_)) / 2147483648.0f;
  jitter_ += (white - jitter_) * 0.002f;
  phase_ += kTwoPi * double(f0 * (1.0f + 0.01f * jitter_)) * dt;
  if (phase_ > kTwoPi * 64) phase_ -= kTwoPi * 64;

  float rpmFrac = std::clamp(rpm_ / std::max(in_.maxRpm, 1.0f), 0.0f, 1.2f);
  // Firing pulses: harmonics fall off more slowly under load (a harder sound).
  float rolloff = 1.3f - 0.5f * load_;
  float nyquistGuard = float(rate_) * 0.4f;
  float tone = 0;
  for (int k = 1; k <= harmonics_; ++k) {
    if (f0 * float(k) > nyquistGuard) break;
    tone += std::sin(float(phase_ * k)) / std::pow(float(k), rolloff);
  }
  // Uneven firing gives the half-order rumble.
  tone += 0.35f * std::sin(float(phase_ * 0.5));
  tone *= 0.35f;

  // Combustion noise, pulsed with the firing cycle.
  float pulse = 0.5f + 0.5f * std::sin(float(phase_));
  float noise = white * pulse * (0.08f + 0.3f * load_);
  lp1_ += (noise - lp1_) * PoleFor(1200.0f + 2500.0f * rpmFrac, rate_);

  float s = tone * (0.45f + 0.55f * load_) + lp1_;

  if (whine_ > 0.001f) {
    float wf = 350.0f + 1400.0f * std::clamp(std::fabs(in_.speed) / std::max(in_.maxSpeed, 0.1f),
                                             0.0f, 1.0f);
    whinePhase_ += kTwoPi * double(wf) * dt;
    if (whinePhase_ > kTwoPi * 64) whinePhase_ -= kTwoPi * 64;
    s += 0.12f * whine_ * std::sin(float(whinePhase_));
  }

  // Exhaust body: a gentle low-pass; the cabin variant is far more muffled.
  lp2_ += (s - lp2_) * PoleFor(5000.0f, rate_);
  s = lp2_;
  if (variant_ == Variant::Helmet) {
    cabin_ += (s - cabin_) * PoleFor(700.0f, rate_);
    cabin2_ += (cabin_ - cabin2_) * PoleFor(900.0f, rate_);
    s = cabin2_ * 1.4f;
  }
  // Remove DC so the speaker is not pushed off centre.
  float hpOut = s - hpIn_ + 0.995f * hp_;
  hpIn_ = s;
  hp_ = hpOut;

  float level = volume_ * (0.55f + 0.3f * rpmFrac);
  return std::tanh(hpOut * level * 1.6f);
}

void EngineSoundSynth::Render(int16_t* out, int frames, int channels) {
  channels = channels == 2 ? 2 : 1;
  for (int i = 0; i < frames; ++i) {
    float v = Sample();
    int16_t pcm = int16_t(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32000.0f));
    for (int c = 0; c < channels; ++c) out[i * channels + c] = pcm;
  }
}

}  // namespace ronda
