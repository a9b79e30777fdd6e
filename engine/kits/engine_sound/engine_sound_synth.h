#pragma once
// Engine noise made from a handful of inputs: the firing pulses of the
// cylinders at the engine speed (pitch rises with rpm), combustion noise that
// grows with load, intake and exhaust resonances, a gear whine while
// reversing, and a muffled in-cabin ("helmet") variant. Plain DSP, no engine
// objects: a component feeds it and a streaming audio source pulls it.
#include <cstdint>

namespace ronda {

struct EngineSoundInputs {
  float rpm = 800;      // current engine speed
  float maxRpm = 7000;  // engine speed at the limiter
  float speed = 0;      // vehicle speed, any unit matching maxSpeed
  float maxSpeed = 50;
  bool gasPedal = false;   // pressed: the engine is loaded
  bool shifting = false;   // clutch open: load drops for a moment
  bool reversing = false;  // the reverse gear whines
};

class EngineSoundSynth {
 public:
  enum class Variant { Exterior, Helmet };
  /// `cylinders` sets the firing frequency (rpm / 60 × cylinders / 2);
  /// `harmonics` trades richness for cost (the mobile kit uses fewer).
  explicit EngineSoundSynth(int sampleRate = 44100, int cylinders = 4, int harmonics = 8,
                            uint32_t seed = 1);

  void SetInputs(const EngineSoundInputs& in) { in_ = in; }
  const EngineSoundInputs& inputs() const { return in_; }
  void SetVariant(Variant v) { variant_ = v; }
  Variant variant() const { return variant_; }
  void SetVolume(float v) { volume_ = v; }

  /// Fills `frames` mono frames (or stereo interleaved, same signal twice).
  void Render(int16_t* out, int frames, int channels = 1);
  /// Firing frequency for the current inputs, Hz.
  float FiringFrequency() const;

 private:
  float Sample();

  int rate_;
  int cylinders_;
  int harmonics_;
  EngineSoundInputs in_;
  Variant variant_ = Variant::Exterior;
  float volume_ = 0.8f;
  // Smoothed controls, so jumps in the inputs do not click.
  float rpm_ = 800, load_ = 0, whine_ = 0;
  double phase_ = 0, whinePhase_ = 0;
  uint32_t noise_;
  float lp1_ = 0, lp2_ = 0, hp_ = 0, hpIn_ = 0, cabin_ = 0, cabin2_ = 0;
  float jitter_ = 0;
};

}  // namespace ronda
