#pragma once
// Building blocks for synthesised sound: band-limited oscillators, filters,
// envelopes, a small reverb, and helpers for seamless loops. Mono buffers are
// float vectors at 44.1 kHz; stereo is a pair.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

struct Stereo {
  Buffer l, r;
};

inline int Frames(double seconds) { return int(std::lround(seconds * kRate)); }

/// Phase-accumulating oscillator; `Next(freq)` returns one sample.
class Osc {
 public:
  enum Wave { Sine, Saw, Square, Triangle, Pulse };
  explicit Osc(Wave w, float pulseWidth = 0.5f) : wave_(w), pw_(pulseWidth) {}
  float Next(double freq);
  void SetPhase(double p) { phase_ = p; }
  double phase() const { return phase_; }

 private:
  Wave wave_;
  float pw_;
  double phase_ = 0;
  float tri_ = 0;
};

/// RBJ biquad.
class Biquad {
 public:
  static Biquad LowPass(float freq, float q = 0.707f);
  static Biquad HighPass(float freq, float q = 0.707f);
  static Biquad BandPass(float freq, float q);
  static Biquad Peak(float freq, float q, float gainDb);
  float Process(float x);
  void Reset() { z1_ = z2_ = 0; }
  /// Takes the tuning of `other` and keeps this filter's memory (for sweeps).
  void Retune(const Biquad& other) {
    b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

class OnePole {
 public:
  explicit OnePole(float cutoff);
  float LowPass(float x);
  float HighPass(float x);

 private:
  float a_, y_ = 0, x_ = 0, hp_ = 0;
};

/// Simple Freeverb-style stereo reverb.
class Reverb {
 public:
  Reverb(float roomSize = 0.8f, float damping = 0.3f, float width = 1.0f);
  void Process(float in, float& outL, float& outR);

 private:
  struct Comb {
    Buffer buf;
    size_t i = 0;
    float store = 0;
  };
  struct AllPass {
    Buffer buf;
    size_t i = 0;
  };
  std::vector<Comb> combL_, combR_;
  std::vector<AllPass> apL_, apR_;
  float feedback_, damp_, width_;
};

/// White noise from a seeded generator.
class Noise {
 public:
  explicit Noise(uint64_t seed) : s_(seed ^ 0xA5A5A5A5DEADBEEFull) {}
  float White();
  float Pink();

 private:
  uint64_t s_;
  float b_[7] = {0, 0, 0, 0, 0, 0, 0};
};

/// Attack-decay-sustain-release level at time t for a note held `hold` seconds.
float Adsr(double t, double hold, float a, float d, float s, float r);
inline float Db(float db) { return float(std::pow(10.0, db / 20.0)); }
float SoftClip(float x);

/// Frequency curve scaled so the total phase over `frames` is a whole number of
/// cycles: the waveform then loops without a click.
std::vector<double> LoopableFrequencies(const std::function<double(double t)>& freq, int frames);

/// Adds `src` into `dst` at `offset`, wrapping past the end (for loop tails).
void MixWrapped(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);
void Mix(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);
/// Fades the first and last `seconds` (for one-shots that must not click).
void FadeEdges(Buffer& b, double in, double out);
/// Scales to the given peak in dBFS.
void Normalize(Buffer& b, float peakDb);
void Normalize(Stereo& s, float peakDb);
/// Removes the average (DC).
void RemoveDc(Buffer& b);

/// Writes 16-bit PCM WAV (mono or stereo) with TPDF dither from a fixed seed.
bool WriteWav(const std::string& path, const Buffer& mono);
bool WriteWav(const std::string& path, const Stereo& stereo);

/// Loudness facts for checking a sound by numbers.
struct SoundStats {
  double seconds = 0, peak = 0, rms = 0, dominantHz = 0, centroidHz = 0, loopJump = 0;
};
SoundStats Analyse(const Buffer& b);

}  // namespace gen
