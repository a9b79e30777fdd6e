#pragma once
// The engine-sound kit's components: fed each frame with engine speed,
// maximum engine speed, vehicle speed, maximum speed, gas pedal, shifting and
// reversing, they synthesise engine noise into a StreamingAudioSource on their
// own object, so the sound plays exactly while the object is active.
//
// EngineSound is the desktop kit (richer synthesis);
// EngineSoundLite the lighter mobile kit with an option for the
// reverse-gear whine. Either comes as an exterior or a helmet (in-cabin)
// instance.
#include "engine/core/component.h"
#include "engine/kits/engine_sound/engine_sound_synth.h"

namespace ronda {

class StreamingAudioSource;

class EngineSound : public Component {
 public:
  EngineSound() : EngineSound(8) {}

  // Inputs, written by a bridge every frame.
  float engineCurrentRPM = 800;
  float maxRPMLimit = 7000;
  float carCurrentSpeed = 0;
  float carMaxSpeed = 50;
  bool gasPedalPressing = false;
  bool isShifting = false;
  bool isReversing = false;

  float masterVolume = 0.8f;
  /// Spatial blend of the stream (exterior sounds come from the car).
  float spatialBlend = 1.0f;
  EngineSoundSynth::Variant variant = EngineSoundSynth::Variant::Exterior;

  StreamingAudioSource* stream() const { return stream_; }
  EngineSoundSynth& synth() { return synth_; }

 protected:
  explicit EngineSound(int harmonics) : synth_(44100, 4, harmonics) {}
  void Awake() override;
  void Update() override;
  virtual bool ReverseEnabled() const { return true; }

 private:
  EngineSoundSynth synth_;
  StreamingAudioSource* stream_ = nullptr;
};

class EngineSoundLite : public EngineSound {
 public:
  EngineSoundLite() : EngineSound(4) {}
  /// The reverse-gear whine is heard only with this option.
  bool enableReverseGear = true;

 protected:
  bool ReverseEnabled() const override { return enableReverseGear; }
};

}  // namespace ronda
